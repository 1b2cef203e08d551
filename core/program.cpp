#include "core/program.h"

#include <exception>
#include <memory>
#include <new>
#include <string>

#include "construction/calculators.h"
#include "core/global_commands.h"
#include "core/main_loop.h"
#include "core/start_up.h"
#include "design/designs.h"
#include "graph/key_line.h"

namespace tsbox {

namespace {

// The process exit statuses of a run's ends.
constexpr int kFinishedStatus = 0;
constexpr int kSignalStatusBase = 128;  // 128 + the signal's number, as a shell reports it
constexpr int kInterruptedStatus = 130; // Ctrl+C: as if ended by SIGINT
constexpr int kFaultStatus = 70;        // an internal fault of the program

} // namespace

// One handler for each label of the key-label line (graph/key_line.h), F1 to F10.
static_assert(std::tuple_size_v<HandlerTable> == kKeyLine.size());

HandlerTable functionKeyTable() {
    return HandlerTable{
        ventedDesign,   // F1 "VENTED"
        sealedDesign,   // F2 "SEALED"
        Handler{},      // F3 (none)
        maximumOutput,  // F4 "SPL"
        portDimensions, // F5 "PORT"
        boxDimensions,  // F6 "SIZES"
        Handler{},      // F7 (none)
        toggleUnit,     // F8 unit label
        clearGraph,     // F9 "CLEAR"
        exitRun,        // F10 "EXIT"
    };
}

int exitStatusOf(const EndRun& end) {
    switch (end.how) {
    case EndRun::How::kFinished:
        return kFinishedStatus;
    case EndRun::How::kInterrupted:
        return kInterruptedStatus;
    case EndRun::How::kSignal:
        return kSignalStatusBase + end.signal;
    case EndRun::How::kFailed:
        return end.status;
    }
    return kFaultStatus;
}

int runProgram(Console& console, HandlerTable handlers) {
    Session session(console, std::move(handlers));
    struct SinkScope {
        Console& console;
        ~SinkScope() { console.setFunctionKeySink(nullptr); }
    } scope{console};
    console.setFunctionKeySink(&session.keys);
    try {
        startUp(session.state, console);
        for (int key = 1; key <= 10; ++key) console.armFunctionKey(key);
        runMainLoop(session);
    } catch (const EndRun& end) {
        if (end.how == EndRun::How::kFailed) throw; // told by the guarded run
        return exitStatusOf(end);
    }
}

int runGuarded(Presentation& presentation, std::string_view programName, const ReportLine& report) {
    const std::string name(programName);
    // The presentation knows the Console from its first to its last moment, faults included.
    struct Opened {
        Presentation& presentation;
        Console* console = nullptr;
        ~Opened() {
            if (console != nullptr) presentation.consoleClosed();
        }
    };
    try {
        // The Console's two pages are large: on the heap, not on the program's stack.
        const auto console = std::make_unique<Console>(presentation);
        Opened opened{presentation};
        presentation.consoleOpened(*console);
        opened.console = console.get();
        return runProgram(*console);
    } catch (const EndRun& failed) {
        report(name + ": " + failed.message);
        return exitStatusOf(failed);
    } catch (...) {
        return faultEnd(programName, report);
    }
}

int faultEnd(std::string_view programName, const ReportLine& report) {
    const std::string name(programName);
    try {
        throw;
    } catch (const std::bad_alloc&) {
        report(name + ": out of memory");
    } catch (const std::exception& fault) { // ConsoleFault above all
        report(name + ": internal fault: " + fault.what());
    } catch (...) {
        report(name + ": internal fault");
    }
    return kFaultStatus;
}

} // namespace tsbox
