// The unit switch, the two-page clear and the exit, through whole runs.
#include "core/global_commands.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/script_harness.h"

namespace tsbox {
namespace {

using test_support::runScript;

using test_support::HeadlessConsole;
using test_support::samePixels;
using test_support::sameScreen;

TEST(GlobalCommands, F8SwitchesTheUnitLabelBackAndForth) {
    const auto run = runScript("!snap start\n<F8>\n!snap litres\n<Shift+F8>\n!snap feet\n");
    EXPECT_EQ(run.text("start", 25, 60, 64), "CU FT");
    EXPECT_EQ(run.text("litres", 25, 60, 64), "CU LT");
    EXPECT_EQ(run.text("feet", 25, 60, 64), "CU FT");
    // Nothing else on the key-label line changes.
    EXPECT_EQ(run.text("litres", 25, 1, 59), run.text("start", 25, 1, 59));
    EXPECT_EQ(run.text("litres", 25, 65, 80), run.text("start", 25, 65, 80));
}

TEST(GlobalCommands, F9ShowsTheSparePageAndPreparesTheOldOne) {
    // Typed text on the shown page stands in for curves: the clear must hide it at once.
    HandlerTable t = functionKeyTable();
    t[0] = [](Session& s) {
        s.console.moveCursor(21, 1);
        float typed = 0;
        s.readNumber(typed, "scribble ", false, false);
        s.console.plotPoint(301, 101);
        backToMainLoop();
    };
    const auto run =
        runScript("!page 1 spare\n<F1>\n5<Enter>\n!snap drawn\n<F9>\n!snap first\n!page 0 old\n"
                  "<F9>\n!snap second\n!page 1 other\n<F9>\n!snap third\n",
                  &t);
    EXPECT_TRUE(run.snap("drawn").pixel(301, 101));
    // First clear: page 1 shown, frame and "Ready" only; page 0 is the clean spare.
    EXPECT_FALSE(run.snap("first").pixel(301, 101));
    EXPECT_EQ(run.row("first", 21), std::string(80, ' '));
    EXPECT_EQ(run.text("first", 23, 71, 75), "Ready");
    EXPECT_EQ(run.row("old", 23), std::string(80, ' '));
    EXPECT_TRUE(samePixels(run.snap("old"), run.snap("spare")));
    // Second clear shows page 0, prepared by the first; third shows page 1 again.
    EXPECT_TRUE(sameScreen(run.snap("second"), run.snap("first")));
    EXPECT_TRUE(sameScreen(run.snap("third"), run.snap("first")));
    EXPECT_EQ(run.row("other", 23), std::string(80, ' '));
}

TEST(GlobalCommands, TheClearShowsTheUnitInForce) {
    // The spare page was drawn with "CU FT"; after F8 the clear brings its label up to date.
    const auto run = runScript("<F8>\n<F9>\n!snap cleared\n!page 0 spare\n");
    EXPECT_EQ(run.text("cleared", 25, 60, 64), "CU LT");
    EXPECT_EQ(run.text("spare", 25, 60, 64), "CU LT");
}

TEST(GlobalCommands, ClearParityHoldsAcrossTheCounterWrap) {
    struct Case {
        short count;
        bool even;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{32767, false}, Case{-32768, true},
                         Case{-32767, false}, Case{0, true}, Case{-2, true}}) {
        EXPECT_EQ(clearCountIsEven(c.count), c.even) << c.count;
    }
    // Through the clear itself: counts 32767, -32768, -32767 show pages 0, 1, 0.
    HandlerTable t = functionKeyTable();
    t[0] = [](Session& s) { s.state.clearCount = 32766; };
    const auto run = runScript("<F1>\n<F9>\n!page 0 a0\n!page 1 a1\n<F9>\n!page 0 b0\n!page 1 b1\n"
                               "<F9>\n!page 0 c0\n!page 1 c1\n",
                               &t);
    EXPECT_EQ(run.status, 0);
    // The page each clear shows carries "Ready"; the other one is the fresh spare, without it.
    struct Shown {
        const char* snap;
        int page;
    };
    for (const Shown c : {Shown{"a", 0}, Shown{"b", 1}, Shown{"c", 0}}) {
        const std::string shown = c.snap + std::to_string(c.page);
        const std::string spare = c.snap + std::to_string(1 - c.page);
        EXPECT_EQ(run.text(shown, 23, 71, 75), "Ready") << c.snap;
        EXPECT_EQ(run.text(spare, 23, 71, 75), "     ") << c.snap;
    }
}

TEST(GlobalCommands, F10BlanksTheScreenAndEndsWithStatusZero) {
    HeadlessConsole h("123\n<F10>\n");
    Console& console = h.console;
    EXPECT_EQ(runProgram(console), 0);
    for (int y = 0; y < Page::kHeight; ++y) {
        for (int x = 0; x < Page::kWidth; ++x) ASSERT_FALSE(console.page(0).pixel(x, y));
    }
    EXPECT_EQ(h.err.str(), ""); // ended by F10, not by the end of the script
}

TEST(GlobalCommands, F9DuringAnEntryClearsAfterEnterAndAbandonsTheCalculation) {
    bool continued = false;
    HandlerTable t = functionKeyTable();
    t[0] = [&continued](Session& s) {
        s.console.moveCursor(20, 1);
        float typed = 0;
        s.readNumber(typed, "Vas ", false, false);
        continued = true;
        backToMainLoop();
    };
    const auto run = runScript("<F1>\n2<F9>\n!snap open\n<Enter>\n!snap after\n", &t);
    EXPECT_EQ(run.text("open", 20, 1, 6), "Vas 2 "); // the entry goes on
    EXPECT_FALSE(continued);
    EXPECT_EQ(run.row("after", 20), std::string(80, ' '));
    EXPECT_EQ(run.text("after", 23, 71, 75), "Ready");
}

TEST(GlobalCommands, CtrlCInAnEntryEndsTheRunWith130) {
    HandlerTable t = functionKeyTable();
    t[0] = [](Session& s) {
        float typed = 0;
        s.readNumber(typed, "", false, false);
    };
    EXPECT_EQ(runScript("<F1>\n1<Ctrl+C>\n<F10>\n", &t).status, 130);
}

} // namespace
} // namespace tsbox
