#pragma once
// The frequency sweep shared by the curves: the accuracy question that sets the column step, the
// two mappings of the graph (pixel column to frequency, level in dB to pixel row) and the sweep
// that asks a design's response function for a level at every column and sets one point each.
#include <cstdint>
#include <functional>

namespace tsbox {

class Session;
struct DesignState;

// Asks for the accuracy on row 24 and sets `accuracy` and `plotStep` (0 or empty means 20).
void enterAccuracy(Session& session);

// Frequency in Hz of a pixel column: 10 Hz at column 40, doubling every 113 columns.
float frequencyAtColumn(const DesignState& state, std::int16_t column);

// Pixel row of a level in dB: +9 dB is row 0, -15 dB row 240.
std::int16_t rowForLevel(const DesignState& state, float level);

// Whether a level is drawn: a finite number from -15 to +9 dB inclusive.
bool levelIsDrawn(const DesignState& state, float level);

// Walks the columns 40..720 in steps of `plotStep`, setting a point at each drawable level.
// A step of 0 is taken as 1; a negative step draws nothing; the sweep ends where the column
// would leave the 16-bit range.
void plotResponse(Session& session, const std::function<float(float)>& levelAt);

} // namespace tsbox
