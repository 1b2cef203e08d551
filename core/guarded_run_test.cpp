// The guarded run every front end starts the program with: how a run ends becomes the process's
// exit status, a fault is reported and given its own, and the presentation knows its Console
// from the first moment to the last.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/program.h"

namespace tsbox {
namespace {

// A presentation whose first wait (the main loop at "Ready") ends the run as it is told.
class EndingPresentation : public Presentation {
  public:
    explicit EndingPresentation(std::function<void()> end) : end_(std::move(end)) {}
    void consoleOpened(Console& console) override {
        log.push_back("opened");
        console_ = &console;
    }
    void consoleClosed() override { log.push_back("closed"); }
    void waitForInput(Console& console) override {
        log.push_back(&console == console_ ? "wait" : "wait on another console");
        end_();
    }
    void pollInput(Console&) override {}
    void beep() override {}

    std::vector<std::string> log;

  private:
    std::function<void()> end_;
    Console* console_ = nullptr;
};

struct Guarded {
    int status;
    std::vector<std::string> reported;
    std::vector<std::string> log;
};

Guarded guarded(std::function<void()> end) {
    EndingPresentation p(std::move(end));
    Guarded g{};
    g.status =
        runGuarded(p, "tsbox", [&g](std::string_view line) { g.reported.emplace_back(line); });
    g.log = p.log;
    return g;
}

TEST(GuardedRun, EachEndItsStatusAndItsReport) {
    using Lines = std::vector<std::string>;
    const struct {
        const char* what;
        std::function<void()> end;
        int status;
        Lines reported;
    } cases[] = {
        {"finished", [] { throw EndRun::finished(); }, 0, {}},
        {"Ctrl+C", [] { throw EndRun::interrupted(); }, 130, {}},
        {"SIGTERM", [] { throw EndRun::bySignal(15); }, 143, {}},
        {"SIGHUP", [] { throw EndRun::bySignal(1); }, 129, {}},
        {"the front end's failure",
         [] { throw EndRun::failed(2, "cannot write out/a.png: No space left on device"); }, 2,
         Lines{"tsbox: cannot write out/a.png: No space left on device"}},
        {"a console fault", [] { throw ConsoleFault("row 26"); }, 70,
         Lines{"tsbox: internal fault: row 26"}},
        {"the platform's failure", [] { throw std::runtime_error("waiting for events: gone"); }, 70,
         Lines{"tsbox: internal fault: waiting for events: gone"}},
        {"no memory", [] { throw std::bad_alloc(); }, 70, Lines{"tsbox: out of memory"}},
        {"something else", [] { throw 42; }, 70, Lines{"tsbox: internal fault"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Guarded g = guarded(c.end);
        EXPECT_EQ(g.status, c.status);
        EXPECT_EQ(g.reported, c.reported);
        // The presentation had the run's Console from start-up to the end, faults included.
        EXPECT_EQ(g.log, (Lines{"opened", "wait", "closed"}));
    }
}

TEST(GuardedRun, F10EndsWithStatusZero) {
    // The program's own end: F10 serviced at "Ready".
    bool pressed = false;
    class F10 : public Presentation {
      public:
        explicit F10(bool& pressed) : pressed_(pressed) {}
        void waitForInput(Console& console) override {
            if (pressed_) throw std::logic_error("waited again after F10");
            pressed_ = true;
            console.keyDown(Key::extended(scan::kF1 + 9));
        }
        void pollInput(Console&) override {}
        void beep() override {}

      private:
        bool& pressed_;
    } presentation(pressed);
    std::vector<std::string> reported;
    EXPECT_EQ(runGuarded(presentation, "tsbox",
                         [&](std::string_view line) { reported.emplace_back(line); }),
              0);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(reported.empty());
}

TEST(GuardedRun, AFaultOutsideTheRun) {
    std::vector<std::string> reported;
    const auto report = [&](std::string_view line) { reported.emplace_back(line); };
    int status = -1;
    try {
        throw std::invalid_argument("no script");
    } catch (...) {
        status = faultEnd("tsbox-script", report);
    }
    EXPECT_EQ(status, 70);
    EXPECT_EQ(reported, std::vector<std::string>{"tsbox-script: internal fault: no script"});
}

} // namespace
} // namespace tsbox
