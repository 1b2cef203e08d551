#include "console/frontend/snapshot.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "console/frontend/png_writer.h"
#include "console/page.h"

namespace tsbox {

std::string pageText(const Page& page) {
    std::string out;
    out.reserve((Page::kColumns + 1) * Page::kRows);
    for (int row = 1; row <= Page::kRows; ++row) {
        for (int column = 1; column <= Page::kColumns; ++column) out += page.textAt(row, column);
        out += '\n';
    }
    return out;
}

namespace {

// The page's pixels as one byte each: 0 dark, `lit` lit.
std::vector<unsigned char> encode(const Page& page, std::uint8_t lit,
                                  std::span<const std::array<std::uint8_t, 3>> palette) {
    const std::uint8_t* pixels = page.pixelData();
    const std::string file = encodePng(
        Page::kWidth, Page::kHeight,
        [&](int y, std::uint8_t* row) {
            // The page holds 0 or 1 a pixel: copied, then scaled in place (which the compiler
            // does many bytes at a time).
            std::memcpy(row, pixels + static_cast<std::size_t>(y) * Page::kWidth, Page::kWidth);
            for (int x = 0; x < Page::kWidth; ++x) row[x] = static_cast<std::uint8_t>(row[x] * lit);
        },
        palette);
    return std::vector<unsigned char>(file.begin(), file.end());
}

} // namespace

std::vector<unsigned char> pagePng(const Page& page) {
    return encode(page, 255, {});
}

std::vector<unsigned char> pagePng(const Page& page, const ScreenColours& colours) {
    const std::array<std::uint8_t, 3> palette[2] = {colours.dark, colours.lit};
    return encode(page, 1, palette);
}

} // namespace tsbox
