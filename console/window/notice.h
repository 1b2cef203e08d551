#pragma once
// In full screen no title is seen: the window's message (where a picture went, why it could not
// be saved) is drawn in the black margin beside the picture instead, in the console's own
// letters, amber on black; where there is no margin wide enough, over the picture's bottom left
// corner. Only the window's pixels: never the page, so never a saved picture.
#include <cstddef>
#include <string>
#include <string_view>

#include "console/frontend/scale.h"

namespace tsbox {

// The most characters of a notice.
inline constexpr std::size_t kNoticeMost = 160;

// The message as the notice shows it: printable, shortened in the middle to kNoticeMost
// characters, in characters the console's letters have (anything beyond ASCII shown as ?).
std::string noticeText(std::string_view message);

struct NoticeLayout {
    DeviceRect box;  // where the notice goes, in device pixels; empty for none
    int scale = 1;   // device pixels to a pixel of the letters, across and down
    int columns = 0; // characters in a line
    int lines = 0;
};

// Where a notice of that many characters goes in a width x height space with the picture at
// picture: in the margin (below, beside, above) where it fits at the largest scale, up to 2;
// else over the picture's bottom left corner.
NoticeLayout placeNotice(int width, int height, const DeviceRect& picture, std::size_t characters);

// Draws the text into the layout's box: the letters lit, the rest of the box dark.
void drawNotice(const PixelBuffer& target, const NoticeLayout& layout, std::string_view text,
                const DeviceColours& colours);

} // namespace tsbox
