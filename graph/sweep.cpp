#include "graph/sweep.h"

#include <cmath>

#include "core/session.h"

namespace tsbox {

void enterAccuracy(Session& s) {
    DesignState& d = s.state;
    s.servicePoint();
    s.console.moveCursor(24, 1);
    s.servicePoint();
    s.readNumber(d.accuracy, "Accuracy of graph (0-20) 20 is default ", false, true);
    if (d.accuracy == 0) {
        d.accuracy = 20;
        s.console.printNumber(d.accuracy);
    }
    s.servicePoint();
    d.plotStep = static_cast<std::int16_t>(21 - d.accuracy);
}

float frequencyAtColumn(const DesignState& d, std::int16_t column) {
    const double exponent =
        (static_cast<double>(column - d.kPlotLeft) / static_cast<double>(d.kPixelsPerOctave) +
         static_cast<double>(d.kLog2Of10)) *
        static_cast<double>(d.kLn2);
    return static_cast<float>(std::pow(static_cast<double>(d.kE), exponent));
}

std::int16_t rowForLevel(const DesignState& d, float level) {
    const double row = std::fabs((static_cast<double>(level) - d.kTopDb) * d.kPixelsPerDb);
    return static_cast<std::int16_t>(std::trunc(row));
}

bool levelIsDrawn(const DesignState& d, float level) {
    return std::isfinite(level) && level >= d.kFloorDb && level <= d.kTopDb;
}

void plotResponse(Session& s, const std::function<float(float)>& levelAt) {
    DesignState& d = s.state;
    const int limit = d.kPlotRight;
    const int step = d.plotStep == 0 ? 1 : d.plotStep;
    d.plotX = d.kPlotLeft;
    for (;;) {
        if (step > 0 ? d.plotX > limit : d.plotX < limit) break;
        s.servicePoint();
        d.plotFrequency = frequencyAtColumn(d, d.plotX);
        d.plotLevel = levelAt(d.plotFrequency);
        if (levelIsDrawn(d, d.plotLevel)) {
            d.plotY = rowForLevel(d, d.plotLevel);
            s.console.plotPoint(d.plotX, d.plotY, 1);
        }
        const int next = d.plotX + step;
        if (next < INT16_MIN || next > INT16_MAX) break; // no wrap back into the sweep
        d.plotX = static_cast<std::int16_t>(next);
    }
}

} // namespace tsbox
