// The function-key rules, tried with small handlers: press order, marks, holds, nesting, and
// going back to the main loop.
#include <gtest/gtest.h>

#include <string>

#include "core/prompt_area.h"
#include "core/session.h"
#include "tests/support/script_harness.h"

namespace tsbox {
namespace {

using test_support::runScript;

// Handlers that write what they do into a log.
struct Log {
    std::string text;
    void add(const std::string& s) { text += text.empty() ? s : " " + s; }
};

Handler nested(Log& log, int key) {
    return [&log, key](Session& s) {
        log.add(std::string(1, 's').append(std::to_string(key)));
        s.servicePoint();
        log.add(std::string(1, 'e').append(std::to_string(key)));
    };
}

TEST(Dispatch, KeysOfOneIntervalStartInAscendingOrderEachInsideTheLast) {
    Log log;
    HandlerTable t;
    for (int k = 1; k <= 10; ++k) t[k - 1] = k == 10 ? Handler{} : nested(log, k);
    const auto run = runScript("<F6><F2><F9><F3>\n", &t);
    EXPECT_EQ(run.status, 0);
    // One service point starts one handler; each handler's first service point starts the next.
    EXPECT_EQ(log.text, "s2 s3 s6 s9 e9 e6 e3 e2");
}

TEST(Dispatch, PressesDuringOneEntryLineFallInOneInterval) {
    Log log;
    HandlerTable t;
    t[0] = [&log](Session& s) {
        log.add("s1");
        float typed = 0;
        s.readNumber(typed, "? ", false, false);
        log.add("e1");
    };
    t[1] = nested(log, 2);
    t[4] = nested(log, 5);
    // F5 in one batch, F2 in a later one, both while the entry is open: F2 still comes first.
    const auto run = runScript("<F1>\n<F5>\n<F2>\n1<Enter>\n", &t);
    EXPECT_EQ(log.text, "s1 s2 s5 e5 e2 e1");
}

TEST(Dispatch, EarlierIntervalsComeBeforeLowerKeyNumbers) {
    // F5's handler: F5 is pressed again during its first entry (pending while held), a service
    // point ends that interval, and F2 is pressed during the second entry, which has no service
    // point after it. A third press of F5 beside F2 changes nothing: a mark keeps its interval.
    for (const char* secondBatch : {"<F2>", "<F2><F5>"}) {
        SCOPED_TRACE(secondBatch);
        Log log;
        HandlerTable t;
        t[1] = nested(log, 2);
        t[4] = [&log](Session& s) {
            log.add("s5");
            s.console.readNumber("", false, false);
            s.servicePoint();
            s.console.readNumber("", false, false);
            log.add("e5");
        };
        runScript("<F5>\n<F5>\n<Enter>\n" + std::string(secondBatch) +
                      "\n<Enter>\n<Enter>\n<Enter>\n",
                  &t);
        // F5 runs again before F2 although F2 has the lower number; F2 then starts inside it.
        EXPECT_EQ(log.text, "s5 e5 s5 s2 e2 e5");
    }
}

TEST(Dispatch, PressesOfARunningKeyMakeItRunOnceMoreBeforeReady) {
    Log log;
    HandlerTable t;
    t[0] = [&log](Session& s) {
        log.add("s1");
        s.console.moveCursor(23, 71);
        s.console.printText("     ");
        float typed = 0;
        s.readNumber(typed, "", false, false);
        log.add("e1");
        backToMainLoop();
    };
    const auto run = runScript("<F1>\n<F1>\n<Shift+F1>\n<Ctrl+F1>\n<Enter>\n!snap second\n<Enter>\n"
                               "!snap after\n",
                               &t);
    EXPECT_EQ(log.text, "s1 e1 s1 e1");
    EXPECT_EQ(run.text("second", 23, 71, 75), "     ");
    EXPECT_EQ(run.text("after", 23, 71, 75), "Ready");
}

TEST(Dispatch, GoingBackToTheMainLoopAbandonsTheOuterHandlerAndReleasesItsHold) {
    Log log;
    HandlerTable t;
    t[0] = [&log](Session& s) {
        log.add("s1");
        float typed = 0;
        s.readNumber(typed, "", false, false);
        log.add("e1");
    };
    t[8] = [&log](Session& s) {
        log.add("s9");
        s.servicePoint();
        backToMainLoop();
    };
    const auto run = runScript("<F1>\n<F9>\n<Enter>\n<F1>\n<Enter>\n", &t);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(log.text, "s1 s9 s1 e1"); // F1 abandoned, and not held afterwards
}

TEST(Dispatch, AReturningHandlerLetsTheInterruptedOneContinue) {
    Log log;
    HandlerTable t;
    t[0] = [&log](Session& s) {
        float typed = 0;
        s.readNumber(typed, "", false, false);
        log.add("after entry at " + std::to_string(s.console.cursorRow()) + "," +
                std::to_string(s.console.cursorColumn()));
    };
    t[7] = [](Session& s) {
        s.console.moveCursor(25, 60);
        s.console.printText("CU LT");
    };
    runScript("<F1>\n<F8>\n7<Enter>\n", &t);
    EXPECT_EQ(log.text, "after entry at 25,65");
}

TEST(Dispatch, AnEntryLineStoresItsNumberBeforeItsServicePoint) {
    // Both kinds: the handler that a key pressed during the entry starts finds the number in
    // the entry's field, also when that handler never lets the entry's caller go on.
    float single = -1;
    std::int16_t integer = -1;
    std::string seen;
    HandlerTable t;
    t[0] = [&single](Session& s) { s.readNumber(single, "", false, false); };
    t[1] = [&integer](Session& s) { s.readNumber(integer, "", false, true); };
    t[4] = [&](Session&) {
        seen += std::to_string(single) + " " + std::to_string(integer) + ";";
        backToMainLoop();
    };
    runScript("<F1>\n2.5<F5><Enter>\n<F2>\n7<F5><Enter>\n<F1>\n<F5><Enter>\n", &t);
    EXPECT_EQ(seen, "2.500000 -1;2.500000 7;0.000000 7;");
}

TEST(Dispatch, KeysWithoutHandlersAndTypeAheadAtReady) {
    float got = -1;
    HandlerTable t;
    t[0] = [&got](Session& s) {
        s.console.moveCursor(24, 1);
        s.readNumber(got, "", false, true);
    };
    // Digits typed at "Ready" wait in the type-ahead for the first entry line; F3 and F7 are
    // taken out of input and do nothing.
    const auto run = runScript("42\n<F3><F7>\n<F1>\n<F7>\n<Enter>\n!snap s\n", &t);
    EXPECT_EQ(got, 42.0f);
    EXPECT_EQ(run.text("s", 24, 1, 3), "42 ");
}

TEST(Dispatch, ContinuationPromptServicesFunctionKeysWhilePolling) {
    Log log;
    HandlerTable t;
    t[4] = [&log](Session& s) {
        for (;;) {
            log.add("s5");
            clearPromptArea(s);
            awaitContinuation(s, "          Hit 'D'", OtherKeys::kLeave);
        }
    };
    t[0] = [&log](Session&) {
        log.add("s1");
        backToMainLoop();
    };
    runScript("<F5>\nd\nD\n<F1>\n", &t);
    EXPECT_EQ(log.text, "s5 s5 s5 s1");
}

} // namespace
} // namespace tsbox
