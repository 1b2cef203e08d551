#pragma once
// How the 720 x 348 screen is scaled onto a display: whole factors across and down, so every
// screen pixel is a crisp block of display pixels. The 720 x 348 screen is drawn for pixels
// taller than wide; the preferred shapes are those whose height:width (y/x) lies between 4/3 and
// 5/3, the largest picture among them. Where no such pair fits, the largest picture that fits,
// its shape as close to 3:2 as can be. Never below 1 x 1 (the picture is cropped then).
#include <algorithm>
#include <cmath>

#include "console/page.h"

namespace tsbox {

// How many display pixels one screen pixel takes, across and down.
struct ScaleFactors {
    int x = 1;
    int y = 1;
    friend constexpr bool operator==(ScaleFactors, ScaleFactors) = default;
};

// A pixel shape between 4:3 and 5:3, tall to wide.
constexpr bool hasPreferredShape(ScaleFactors f) {
    return 3 * f.y >= 4 * f.x && 3 * f.y <= 5 * f.x;
}

// The factors for a display area of width x height display pixels.
inline ScaleFactors fitScale(int width, int height) {
    const int maxX = std::clamp(width / Page::kWidth, 1, 64);
    const int maxY = std::clamp(height / Page::kHeight, 1, 64);
    const auto distanceFromThreeByTwo = [](ScaleFactors f) {
        return std::abs(std::log(static_cast<double>(f.y) / f.x) - std::log(1.5));
    };
    ScaleFactors best;
    bool bestPreferred = hasPreferredShape(best);
    for (int x = 1; x <= maxX; ++x) {
        for (int y = 1; y <= maxY; ++y) {
            const ScaleFactors f{x, y};
            const bool preferred = hasPreferredShape(f);
            if (preferred != bestPreferred) {
                if (preferred) {
                    best = f;
                    bestPreferred = true;
                }
                continue;
            }
            const int area = x * y;
            const int bestArea = best.x * best.y;
            if (area > bestArea ||
                (area == bestArea && distanceFromThreeByTwo(f) < distanceFromThreeByTwo(best))) {
                best = f;
            }
        }
    }
    return best;
}

} // namespace tsbox
