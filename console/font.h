#pragma once
// The screen's character glyphs: 8 x 14 bitmaps for the codes 32..126, embedded at build time from
// a console font. Each glyph stands in the left 8 columns of its 9 x 14 cell; the ninth is dark.
#include <cstdint>

namespace tsbox {

inline constexpr int kFontFirst = 32;
inline constexpr int kFontLast = 126;
inline constexpr int kFontHeight = 14;

// Row r of the glyph of code c is kFontGlyphs[c - kFontFirst][r]; bit 7 is the leftmost pixel.
extern const std::uint8_t kFontGlyphs[kFontLast - kFontFirst + 1][kFontHeight];

} // namespace tsbox
