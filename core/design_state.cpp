/*
 * Sets the starting state of a run, then draws the graph frame on both pages, so the first clear
 * already has a spare to flip to.
 */
#include "core/design_state.h"

#include <cmath>

#include "console/console.h"
#include "graph/frame.h"

namespace tsbox {

void startUp(DesignState& s, Console& console) {
    s.roundPort = 1;
    // Odd matches page 0 being shown: the first clear raises it to 2, and an even count shows page
    // 1.
    s.clearCount = 1;

    s.kE = 2.71828f;
    s.kBoxLossQ = 7;
    s.kPlotLeft = 40;
    s.kPlotRight = 720;
    s.kPixelsPerOctave = 113;
    s.kLog2Of10 = 3.321929f;
    s.kLn2 = 0.6931471f;
    s.kLn10 = 2.3025849f;
    s.kFloorDb = -15;
    s.kTopDb = 9;
    s.kPixelsPerDb = 10;
    // 10^3 with the general power operation, times the single 1.18: 1179.99994755 exactly,
    // 1180 as stored.
    s.kSplConstant = static_cast<float>(std::pow(10.0, 3.0) * static_cast<double>(1.18f));
    s.kInchToMmRadius = 12.7f;
    s.kLitresPerCubicFoot = 28.3f;

    s.cuLtLabel = "CU LT";
    s.cuFtLabel = "CU FT";

    console.selectPages(0, 0);
    // Set before either frame is drawn, since the frame's key line carries this label.
    s.unitLabel = s.cuFtLabel;
    drawGraphFrame(s, console);
    // Page 1 is drawn while page 0 stays on screen.
    console.selectPages(1, 0);
    drawGraphFrame(s, console);
    console.selectPages(0, 0);
}

} // namespace tsbox
