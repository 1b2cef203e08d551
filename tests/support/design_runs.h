#pragma once
// Test support for the designs: whole runs that also keep the design state each design left
// behind, and the graph pixels a run added to the empty frame.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graph/sweep.h"
#include "tests/support/script_harness.h"

namespace tsbox::test_support {

// Pixel rows of text rows 1..19: the graph, its ticks and its frequency labels.
constexpr int kGraphPixelRows = 19 * Page::kCellHeight;

using DesignRun = RecordedRun;

// Runs the script with the real handlers; F1, F2 and F4 keep the state they end with.
inline DesignRun runDesigns(std::string_view script) {
    return runRecording(script, {1, 2, 4});
}

using Point = std::pair<int, int>; // x, y

// Graph pixels lit on `page` and dark on `frame`.
inline std::vector<Point> addedPoints(const Page& page, const Page& frame) {
    std::vector<Point> points;
    for (int y = 0; y < kGraphPixelRows; ++y) {
        for (int x = 0; x < Page::kWidth; ++x) {
            if (page.pixel(x, y) && !frame.pixel(x, y)) points.emplace_back(x, y);
        }
    }
    return points;
}

// Graph pixels that differ between two pages.
inline std::vector<Point> differences(const Page& a, const Page& b, int firstX = 0,
                                      int lastX = Page::kWidth - 1) {
    std::vector<Point> points;
    for (int y = 0; y < kGraphPixelRows; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) points.emplace_back(x, y);
        }
    }
    return points;
}

// The frame with the points a sweep over `columns` sets for `levelAt`, as the graph draws them
// (a design's level is a single, the maximum output's a double).
inline Page withCurve(Page frame, const std::vector<int>& columns,
                      const std::function<double(float)>& levelAt) {
    for (int x : columns) {
        const double level = levelAt(frequencyAtColumn(static_cast<std::int16_t>(x)));
        if (levelIsDrawn(level) && x < Page::kWidth) {
            frame.setPixel(x, rowForLevel(level), true);
        }
    }
    return frame;
}

inline std::vector<int> sweepColumns(int step, int last = 720) {
    std::vector<int> columns;
    for (int x = 40; x <= last; x += step) columns.push_back(x);
    return columns;
}

} // namespace tsbox::test_support
