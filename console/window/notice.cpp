#include "console/window/notice.h"

#include <algorithm>
#include <array>
#include <utility>

#include "console/frontend/printable.h"
#include "console/page.h"

namespace tsbox {
namespace {

constexpr int kMostScale = 2;
constexpr int kMostLines = Page::kRows - 1; // whole rows of the page the letters are drawn on

// The layout of the notice in the region at the scale, if it fits there.
NoticeLayout fitInto(const DeviceRect& region, bool beside, std::size_t characters, int scale) {
    NoticeLayout layout;
    const int cellWidth = Page::kCellWidth * scale;
    const int cellHeight = Page::kCellHeight * scale;
    if (region.empty() || region.width < cellWidth || characters == 0) return layout;
    const int columns = std::min(Page::kColumns, region.width / cellWidth);
    const int lines = static_cast<int>((characters + columns - 1) / columns);
    if (lines > kMostLines || lines * cellHeight > region.height) return layout;
    layout.scale = scale;
    layout.lines = lines;
    layout.columns = lines == 1 ? static_cast<int>(characters) : columns;
    layout.box.width = layout.columns * cellWidth;
    layout.box.height = lines * cellHeight;
    // Centred across the margin; beside the picture at the foot of its lower edge, below or
    // above it in the middle of the margin.
    layout.box.x = region.x + (region.width - layout.box.width) / 2;
    layout.box.y = beside ? region.y + region.height - layout.box.height
                          : region.y + (region.height - layout.box.height) / 2;
    return layout;
}

} // namespace

std::string noticeText(std::string_view message) {
    const std::string shown = printableShortened(message, kNoticeMost, "...");
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto c = static_cast<unsigned char>(shown[i]);
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c >= 0xC0) {
            text += '?'; // the first byte of a character beyond ASCII; the rest are passed over
        }
    }
    return text;
}

NoticeLayout placeNotice(int width, int height, const DeviceRect& picture, std::size_t characters) {
    const std::array<DeviceRect, 4> margins = pictureMargins(width, height, picture);
    // Below, right, above, left.
    const std::pair<DeviceRect, bool> order[] = {
        {margins[1], false}, {margins[3], true}, {margins[0], false}, {margins[2], true}};
    for (int scale = kMostScale; scale >= 1; --scale) {
        for (const auto& [margin, beside] : order) {
            const NoticeLayout layout = fitInto(margin, beside, characters, scale);
            if (!layout.box.empty()) return layout;
        }
    }
    // No margin takes it: over the picture's bottom left corner, as much as fits there.
    NoticeLayout layout;
    if (picture.empty() || characters == 0) return layout;
    layout.columns = std::clamp(picture.width / Page::kCellWidth, 1, Page::kColumns);
    layout.lines = std::clamp(static_cast<int>((characters + layout.columns - 1) / layout.columns),
                              1, std::clamp(picture.height / Page::kCellHeight, 1, kMostLines));
    if (layout.lines == 1) layout.columns = std::min(layout.columns, static_cast<int>(characters));
    layout.box.width = layout.columns * Page::kCellWidth;
    layout.box.height = layout.lines * Page::kCellHeight;
    layout.box.x = picture.x;
    layout.box.y = picture.y + picture.height - layout.box.height;
    return layout;
}

void drawNotice(const PixelBuffer& target, const NoticeLayout& layout, std::string_view text,
                const DeviceColours& colours) {
    if (layout.box.empty() || layout.columns <= 0) return;
    static Page letters;
    letters.clear();
    const std::size_t room = static_cast<std::size_t>(layout.columns) * layout.lines;
    for (std::size_t i = 0; i < std::min(text.size(), room); ++i) {
        letters.drawCharacter(static_cast<int>(i) / layout.columns + 1,
                              static_cast<int>(i) % layout.columns + 1, text[i]);
    }
    const int x0 = std::max(0, layout.box.x);
    const int y0 = std::max(0, layout.box.y);
    const int x1 = std::min(target.width, layout.box.x + layout.box.width);
    const int y1 = std::min(target.height, layout.box.y + layout.box.height);
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
        const int sy = (y - layout.box.y) / layout.scale;
        for (int x = x0; x < x1; ++x) {
            const int sx = (x - layout.box.x) / layout.scale;
            row[x] = letters.pixel(sx, sy) ? colours.lit : colours.dark;
        }
    }
}

} // namespace tsbox
