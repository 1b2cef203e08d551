#include "console/window/placement.h"

#include <algorithm>

#include "console/page.h"

namespace tsbox {

Area firstWindowPlace(const Area& usable, const Frame& frame) {
    constexpr int kMaxX = 2;
    constexpr int kMaxY = 3;
    const int roomW = usable.width - frame.left - frame.right;
    const int roomH = usable.height - frame.top - frame.bottom;
    const ScaleFactors f =
        fitScale(std::min(roomW, kMaxX * Page::kWidth), std::min(roomH, kMaxY * Page::kHeight));
    Area place;
    place.width = f.x * Page::kWidth;
    place.height = f.y * Page::kHeight;
    // Where even 1 x 1 does not fit, the frame's top left corner stays inside.
    place.x = usable.x + frame.left + std::max(0, (roomW - place.width) / 2);
    place.y = usable.y + frame.top + std::max(0, (roomH - place.height) / 2);
    return place;
}

} // namespace tsbox
