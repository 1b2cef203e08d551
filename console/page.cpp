/*
 * Keeps the pixels, one byte each, and the text grid in step: clearing, drawing and scrolling
 * change both. Inverting touches the pixels alone, so the grid still holds the character under an
 * inverted cell. Callers must keep rows within 1..25 and columns within 1..80.
 */
#include "console/page.h"

#include <algorithm>
#include <cstring>

#include "console/font.h"

namespace tsbox {

void Page::clear() {
    pixels_.fill(0);
    text_.fill(' ');
    cursorRow = 1;
    cursorColumn = 1;
}

void Page::drawCharacter(int row, int column, char c) {
    const int x0 = (column - 1) * kCellWidth;
    const int y0 = (row - 1) * kCellHeight;
    const auto code = static_cast<unsigned char>(c);
    const bool printable = code >= kFontFirst && code <= kFontLast;
    // Row 25 starts at pixel row 336, so its last two lines, 348 and 349, are skipped.
    for (int r = 0; r < kCellHeight && y0 + r < kHeight; ++r) {
        const std::uint8_t bits = printable ? kFontGlyphs[code - kFontFirst][r] : 0;
        std::uint8_t* line = &pixels_[index(x0, y0 + r)];
        // The highest bit is the leftmost pixel; the ninth column stays dark.
        for (int b = 0; b < 8; ++b) line[b] = (bits >> (7 - b)) & 1;
        line[8] = 0;
    }
    text_[(row - 1) * kColumns + (column - 1)] = printable ? c : ' ';
}

// Inverting the same area twice restores it.
void Page::invertCell(int row, int column, bool lowerHalfOnly) {
    const int x0 = (column - 1) * kCellWidth;
    const int y0 = (row - 1) * kCellHeight;
    for (int r = lowerHalfOnly ? kCellHeight / 2 : 0; r < kCellHeight && y0 + r < kHeight; ++r) {
        std::uint8_t* line = &pixels_[index(x0, y0 + r)];
        for (int b = 0; b < kCellWidth; ++b) line[b] ^= 1;
    }
}

void Page::scrollUp() {
    constexpr int kScrollPixels = kScrollRows * kCellHeight; // pixel rows 0..335
    // Source and target overlap, hence memmove.
    std::memmove(&pixels_[0], &pixels_[index(0, kCellHeight)],
                 static_cast<std::size_t>(kWidth) * (kScrollPixels - kCellHeight));
    std::fill(&pixels_[index(0, kScrollPixels - kCellHeight)], &pixels_[index(0, kScrollPixels)],
              0);
    std::memmove(&text_[0], &text_[kColumns],
                 static_cast<std::size_t>(kColumns) * (kScrollRows - 1));
    std::fill(&text_[kColumns * (kScrollRows - 1)], &text_[kColumns * kScrollRows], ' ');
}

} // namespace tsbox
