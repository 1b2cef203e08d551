#include "core/global_commands.h"

#include <cmath>

#include "core/session.h"
#include "graph/frame.h"
#include "graph/key_line.h"

namespace tsbox {

void toggleUnit(Session& s) {
    s.servicePoint();
    DesignState& d = s.state;
    d.unitLabel = d.unitLabel == d.cuFtLabel ? d.cuLtLabel : d.cuFtLabel;
    s.console.moveCursor(kUnitLabelRow, kUnitLabelColumn);
    s.console.printText(d.unitLabel);
}

bool clearCountIsEven(short clearCount) {
    const double half = static_cast<double>(clearCount) / 2.0;
    return (half - std::trunc(half)) * 2.0 == 0.0;
}

void clearGraph(Session& s) {
    DesignState& d = s.state;
    Console& c = s.console;
    s.servicePoint();
    d.clearCount = static_cast<std::int16_t>(static_cast<std::uint16_t>(d.clearCount) + 1u);
    d.shownPage = clearCountIsEven(d.clearCount) ? 1.0f : 0.0f;
    d.clearedPage = clearCountIsEven(d.clearCount) ? 0.0f : 1.0f;
    const int shown = static_cast<int>(d.shownPage);
    const int cleared = static_cast<int>(d.clearedPage);
    // Show the clean spare at once; its key label is brought up to the unit now in force.
    c.selectPages(cleared, shown);
    c.selectPages(shown, shown);
    c.moveCursor(kUnitLabelRow, kUnitLabelColumn);
    c.printText(d.unitLabel);
    c.selectPages(cleared, shown);
    // Blank the old page and draw a fresh frame on it, unseen: the next spare.
    c.clearActivePage();
    drawGraphFrame(c, d.unitLabel);
    c.selectPages(shown, shown);
    backToMainLoop();
}

void exitRun(Session& s) {
    s.servicePoint();
    s.console.clearActivePage();
    throw EndRun::finished();
}

} // namespace tsbox
