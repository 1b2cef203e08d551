#include "core/main_loop.h"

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

} // namespace tsbox
