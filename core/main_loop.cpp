#include "core/main_loop.h"

#include "core/start_up.h"

namespace tsbox {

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
