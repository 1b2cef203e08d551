/*
 * The usable area less the frame gives the room; fitPicture makes the picture for it, each side is
 * raised to the least size, and what room is left over is split evenly.
 */
#include "console/window/placement.h"

#include <algorithm>

#include "console/page.h"

namespace tsbox {

Area minimumWindowSize(ScaleRule rule) {
    if (rule == ScaleRule::kWholePixels) return Area{0, 0, Page::kWidth, Page::kHeight};
    return Area{0, 0, Page::kWidth, Page::kWidth * kPictureShapeHeight / kPictureShapeWidth};
}

Area firstWindowPlace(const Area& usable, const Frame& frame, ScaleRule rule) {
    constexpr int kMaxX = 2;
    constexpr int kMaxY = 3;
    const int roomW = usable.width - frame.left - frame.right;
    const int roomH = usable.height - frame.top - frame.bottom;
    const DeviceRect picture = fitPicture(std::min(roomW, kMaxX * Page::kWidth),
                                          std::min(roomH, kMaxY * Page::kHeight), rule);
    const Area least = minimumWindowSize(rule);
    Area place;
    // A room of 634 x 281 is still given 720 x 522 under kFit.
    place.width = std::max(picture.width, least.width);
    place.height = std::max(picture.height, least.height);
    // Negative slack counts as 0: (634 - 720) / 2 would move the frame out at the left.
    place.x = usable.x + frame.left + std::max(0, (roomW - place.width) / 2);
    place.y = usable.y + frame.top + std::max(0, (roomH - place.height) / 2);
    return place;
}

} // namespace tsbox
