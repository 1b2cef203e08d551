// Vas, Qts and Fs, shared by the vented and the sealed design, and the end all designs share.
#include "console/singles.h"
#include "core/prompt_area.h"
#include "core/session.h"
#include "design/designs.h"

namespace tsbox {

void enterDriverParameters(Session& s) {
    DesignState& d = s.state;

    s.servicePoint();
    clearPromptArea(s);

    // A Vas typed while the litre label is in force is turned into cubic feet; a kept one is
    // already in cubic feet. The unit is tested after the entry's service point, so an F8
    // pressed during this very entry decides the unit of what was typed.
    s.servicePoint();
    enterKeepingPrevious(s, 20, "Vas (mechanical compliance) ", 29, "##.##", d.vasEntry, d.vas);
    if (d.vasEntry != 0.0f && d.unitLabel == d.cuLtLabel) {
        d.vas = single(wide(d.vas) / static_cast<double>(d.kLitresPerCubicFoot));
    }

    s.servicePoint();
    enterKeepingPrevious(s, 21, "Qts (quality or Fo magnification factor) ", 42, "#.###",
                         d.qtsEntry, d.qts);

    s.servicePoint();
    enterKeepingPrevious(s, 22, "Fo (resonant frequency) ", 25, "##.#", d.fsEntry, d.fs);
}

void finishDesign(Session& s) {
    s.servicePoint();
    s.console.moveCursor(23, 65);
    s.console.printText("Done");
    backToMainLoop();
}

} // namespace tsbox
