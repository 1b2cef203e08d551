#pragma once
// The frequency sweep shared by the curves: the two mappings of the graph (pixel column to
// frequency, level in dB to pixel row) and the sweep that asks a level function for a level at
// every column it visits and sets one point each. The entries that decide the step are the
// program's; the sweep only passes the program's service points between its columns.
#include <cstdint>
#include <functional>

#include "core/service_points.h"

namespace tsbox {

class Console;
struct DesignState;

// Frequency in Hz of a pixel column: 10 Hz at column 40, doubling every 113 columns.
float frequencyAtColumn(std::int16_t column);

// Pixel row of a level in dB: +9 dB is row 0, -15 dB row 240.
std::int16_t rowForLevel(double level);

// Whether a level is drawn: a finite number from -15 to +9 dB inclusive.
bool levelIsDrawn(double level);

// The sweep: for the columns 40, 40 + step, ... up to 720, stores `plotX` and `plotFrequency`,
// asks `levelAt` for the level of the frequency and, when it is drawn, stores `plotY` and sets
// the point. A step of 0 is taken as 1; a negative step draws nothing; the sweep ends where the
// column would leave the 16-bit range.
void plotSweep(ServicePoints& program, DesignState& state, Console& console, int step,
               const std::function<double(float frequency)>& levelAt);

// A design's response curve: the sweep in steps of `plotStep`, each level stored in `plotLevel`
// as a single before it is drawn.
void plotResponse(ServicePoints& program, DesignState& state, Console& console,
                  const std::function<float(float frequency)>& levelAt);

} // namespace tsbox
