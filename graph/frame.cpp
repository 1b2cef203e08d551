#include "graph/frame.h"

#include <cmath>
#include <string>

#include "console/console.h"
#include "console/singles.h"
#include "graph/key_line.h"

namespace tsbox {

float frameColumnOf(float frequency) {
    // 113 x ln f / ln 2.0 + (40 - 113 x log2 10), computed wide and held as a single.
    return single(113.0 * std::log(wide(frequency)) / std::log(2.0) +
                  static_cast<double>(-335.37796f));
}

void drawGraphFrame(Console& console, std::string_view unitLabel) {
    // Octave lines: 10, 20, ..., 640 Hz, a point on every second row from 0 to 240.
    float frequency = 5.0f;
    for (int i = 0; i < 7; ++i) {
        frequency = frequency * 2.0f;
        const float column = frameColumnOf(frequency);
        for (int y = 0; y <= 240; y += 2) console.plotPoint(column, static_cast<float>(y));
    }
    // Decibel grid: a dot every 5 columns on every whole decibel.
    for (int x = 40; x <= 719; x += 5) {
        for (int y = 0; y <= 240; y += 10) console.plotPoint(x, y);
    }
    // The solid 0 dB line.
    for (int x = 40; x <= 719; ++x) console.plotPoint(x, 90, 1);
    // Ticks every 10 Hz, just below the bottom grid row.
    for (int f = 10; f <= 640; f += 10) {
        const float column = frameColumnOf(static_cast<float>(f));
        for (int y = 241; y <= 247; ++y) console.plotPoint(column, static_cast<float>(y));
    }
    console.moveCursor(19, 1);
    console.printText(
        "    10Hz        20Hz        40Hz         80Hz        160Hz       320Hz     640Hz");
    struct Label {
        int row;
        const char* text;
    };
    static constexpr Label kDecibelLabels[] = {{2, "  +7"},  {5, "  +3"},  {7, " 0db"},
                                               {10, "  -4"}, {14, " -10"}, {18, " -15"}};
    for (const Label& label : kDecibelLabels) {
        console.moveCursor(label.row, 1);
        console.printText(label.text, Ending::kLineEnd);
    }
    // The key-label line: each label at its column, blanks between them.
    std::string line;
    for (const KeyLabel& key : kKeyLine) {
        line.resize(static_cast<std::size_t>(key.column - kKeyLineFirstColumn), ' ');
        line += key.isUnitLabel ? unitLabel : key.label;
    }
    console.moveCursor(kKeyLineRow, kKeyLineFirstColumn);
    console.printText(line);
}

} // namespace tsbox
