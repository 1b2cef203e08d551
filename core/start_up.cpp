/*
 * Sets the run's labels and first values, then draws the same frame on both pages while page 0
 * stays visible.
 */
#include "core/start_up.h"

#include "graph/frame.h"

namespace tsbox {

void startUp(DesignState& s, Console& console) {
    s.roundPort = 1;
    s.clearCount = 1;

    s.cuLtLabel = "CU LT";
    s.cuFtLabel = "CU FT";

    console.selectPages(0, 0);
    s.unitLabel = s.cuFtLabel;
    drawGraphFrame(console, s.unitLabel);
    console.selectPages(1, 0);
    drawGraphFrame(console, s.unitLabel);
    console.selectPages(0, 0);
}

} // namespace tsbox
