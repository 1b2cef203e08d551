// F4: the maximum output of a driver at each frequency of the graph, limited by cone excursion
// below a certain frequency and by its thermal power rating above it, drawn against a 0 dB
// reference taken from the thermal limit.
#include <cmath>

#include "console/singles.h"
#include "core/prompt_area.h"
#include "core/session.h"
#include "design/designs.h"
#include "design/responses.h"
#include "graph/sweep.h"

namespace tsbox {

double maximumOutputLevel(DesignState& d, float frequency) {
    d.excursionTerm = single(std::pow(wide(frequency), 2) *
                             std::pow(wide(d.driverDiameter) * wide(d.kInchToMmRadius), 2) *
                             wide(d.xmax) / wide(d.kSplConstant));
    d.excursionLevel = single(20 * std::log(wide(d.excursionTerm)) / wide(d.kLn10));
    if (d.excursionLevel > d.thermalLimit) d.excursionLevel = d.thermalLimit;
    return wide(d.excursionLevel) - wide(d.referenceLevel);
}

void maximumOutput(Session& s) {
    DesignState& d = s.state;
    Console& c = s.console;

    s.servicePoint();
    clearPromptArea(s);

    // Each kept value is offered again: 0 or an empty line shows it over the prompt's last
    // column, a blank.
    s.servicePoint();
    c.moveCursor(20, 1);
    enterKeepingPrevious(s, 20, "Xmax (mm) = ", 12, "##.#", d.xmaxEntry, d.xmax);
    s.servicePoint();
    c.moveCursor(21, 1);
    enterKeepingPrevious(s, 21, "Driver Diameter (in.) = ", 24, "##.##", d.driverDiameterEntry,
                         d.driverDiameter);
    s.servicePoint();
    c.moveCursor(22, 1);
    enterKeepingPrevious(s, 22, "Thermal Wattage Rating = ", 25, "###", d.thermalPowerEntry,
                         d.thermalPower);
    s.servicePoint();
    c.moveCursor(23, 1);
    enterKeepingPrevious(s, 23, "Sensitivity = ", 14, "###.#", d.sensitivityEntry, d.sensitivity);

    s.servicePoint();
    d.thermalLimit =
        single(10 * std::log(wide(d.thermalPower)) / wide(d.kLn10) + wide(d.sensitivity));
    d.referenceLevel = single(10 * std::trunc(wide(d.thermalLimit) / 10));
    c.moveCursor(21, 55);
    c.printText("0Db Reference = ");
    c.printFormatted("###", d.referenceLevel);
    c.printText("Db");

    // Every column, whatever accuracy the box designs last used.
    s.servicePoint();
    plotSweep(s, d, c, 1, [&d](float f) { return maximumOutputLevel(d, f); });

    finishDesign(s);
}

} // namespace tsbox
