#include "core/program.h"

#include "construction/calculators.h"
#include "core/global_commands.h"
#include "design/designs.h"

namespace tsbox {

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

void runMainLoop(Session& s) {
    for (;;) {
        try {
            s.servicePoint();
            s.console.moveCursor(23, 71);
            s.console.printText("Ready");
            for (;;) {
                if (!s.servicePoint()) s.console.waitForInput();
            }
        } catch (const BackToMainLoop&) {
            // Everything in progress was abandoned; start the loop again.
        }
    }
}

int runProgram(Console& console) {
    return runProgram(console, functionKeyTable());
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
        return end.status;
    }
}

} // namespace tsbox
