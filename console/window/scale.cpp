#include "console/window/scale.h"

#include <algorithm>
#include <cstdlib>

#include "console/page.h"

namespace tsbox {
namespace {

// The pixel shape y/x lies in [4/3, 5/3].
constexpr bool lookRight(ScaleFactors f) {
    return 3 * f.y >= 4 * f.x && 3 * f.y <= 5 * f.x;
}

// Whether a's shape is nearer 1.5 than b's: |a.y/a.x - 3/2| < |b.y/b.x - 3/2|, in whole numbers.
constexpr bool nearerOneAndAHalf(ScaleFactors a, ScaleFactors b) {
    return std::abs(2 * a.y - 3 * a.x) * b.x < std::abs(2 * b.y - 3 * b.x) * a.x;
}

constexpr bool better(ScaleFactors a, ScaleFactors b) {
    if (lookRight(a) != lookRight(b)) return lookRight(a);
    const int areaA = a.x * a.y;
    const int areaB = b.x * b.y;
    if (areaA != areaB) return areaA > areaB;
    return nearerOneAndAHalf(a, b);
}

} // namespace

ScaleFactors chooseScale(int width, int height) {
    // 64 x 64 is far beyond any display; it keeps the search (and x * y) small.
    const int maxX = std::clamp(width / Page::kWidth, 1, 64);
    const int maxY = std::clamp(height / Page::kHeight, 1, 64);
    ScaleFactors best;
    for (int x = 1; x <= maxX; ++x) {
        for (int y = 1; y <= maxY; ++y) {
            if (better({x, y}, best)) best = {x, y};
        }
    }
    return best;
}

Area firstWindowPlace(const Area& usable, const Frame& frame) {
    constexpr int kMaxX = 2;
    constexpr int kMaxY = 3;
    const int roomW = usable.width - frame.left - frame.right;
    const int roomH = usable.height - frame.top - frame.bottom;
    const ScaleFactors f =
        chooseScale(std::min(roomW, kMaxX * Page::kWidth), std::min(roomH, kMaxY * Page::kHeight));
    Area place;
    place.width = f.x * Page::kWidth;
    place.height = f.y * Page::kHeight;
    // Where even 1 x 1 does not fit, the frame's top left corner stays inside.
    place.x = usable.x + frame.left + std::max(0, (roomW - place.width) / 2);
    place.y = usable.y + frame.top + std::max(0, (roomH - place.height) / 2);
    return place;
}

} // namespace tsbox
