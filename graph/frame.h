#pragma once
// The fixed part of the response graph, drawn on the active page over whatever it holds: the
// dotted octave lines, the dotted decibel grid, the solid 0 dB line, the frequency ticks, the
// frequency and decibel labels and the key-label line naming the function keys.

#include <string_view>

namespace tsbox {

class Console;

// Pixel column of a frequency on the graph, as a single: 10 Hz is (nearly) column 40 and every
// octave is 113 columns.
float frameColumnOf(float frequency);

// `unitLabel` is the unit in which Vas is typed, shown above F8 on the key-label line.
void drawGraphFrame(Console& console, std::string_view unitLabel);

} // namespace tsbox
