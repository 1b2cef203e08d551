/*
 * Turns a level function into a curve on the graph. The sweep converts each visited column to a
 * frequency, asks for its level, filters that and only then converts it to a row, leaving its
 * progress in the shared design state.
 */
#include "graph/sweep.h"

#include <cmath>

#include "console/console.h"
#include "console/singles.h"
#include "core/design_state.h"

namespace tsbox {

float frequencyAtColumn(std::int16_t column) {
    using D = DesignState;
    // Computes 10 * 2^(octaves) as a power of e: column 153 is one octave, (1 + 3.3219) * 0.6931 =
    // 2.9957, giving about 20 Hz.
    const double exponent =
        (static_cast<double>(column - D::kPlotLeft) / static_cast<double>(D::kPixelsPerOctave) +
         wide(D::kLog2Of10)) *
        wide(D::kLn2);
    return single(std::pow(wide(D::kE), exponent));
}

std::int16_t rowForLevel(double level) {
    using D = DesignState;
    // Levels above the top would mirror back onto the graph (+10 dB gives row 10), so callers
    // check levelIsDrawn first.
    return static_cast<std::int16_t>(std::trunc(std::fabs((level - D::kTopDb) * D::kPixelsPerDb)));
}

bool levelIsDrawn(double level) {
    return std::isfinite(level) && level >= DesignState::kFloorDb && level <= DesignState::kTopDb;
}

void plotSweep(ServicePoints& program, DesignState& d, Console& console, int step,
               const std::function<double(float frequency)>& levelAt) {
    const int limit = d.kPlotRight;
    if (step == 0) step = 1;
    d.plotX = d.kPlotLeft;
    for (;;) {
        if (step > 0 ? d.plotX > limit : d.plotX < limit) break;
        program.servicePoint();
        d.plotFrequency = frequencyAtColumn(d.plotX);
        const double level = levelAt(d.plotFrequency);
        if (levelIsDrawn(level)) {
            d.plotY = rowForLevel(level);
            console.plotPoint(d.plotX, d.plotY, 1);
        }
        const int next = d.plotX + step;
        // With step 32767 the sum is 32807, so the sweep ends after column 40.
        if (next < INT16_MIN || next > INT16_MAX) break; // no wrap back into the sweep
        d.plotX = static_cast<std::int16_t>(next);
    }
}

void plotResponse(ServicePoints& program, DesignState& d, Console& console,
                  const std::function<float(float frequency)>& levelAt) {
    plotSweep(program, d, console, d.plotStep, [&d, &levelAt](float frequency) {
        d.plotLevel = levelAt(frequency);
        return wide(d.plotLevel);
    });
}

} // namespace tsbox
