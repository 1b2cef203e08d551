#pragma once
// The screen's two colours wherever it is shown or saved as a picture: lit pixels glow amber on
// black, in the window, on the page and in their pictures. (The runner's snapshots are plain
// greyscale, white on black: they are the program's record, not a picture of it.)
#include <array>
#include <cstdint>

#include "console/frontend/scale.h"

namespace tsbox {

// Two colours as red, green, blue.
struct ScreenColours {
    std::array<std::uint8_t, 3> dark{};
    std::array<std::uint8_t, 3> lit{};
};

inline constexpr ScreenColours kScreenColours{{0x00, 0x00, 0x00}, {0xFF, 0xB0, 0x00}};

// The colours as a device's 32-bit pixels whose red, green and blue stand at the given bit
// shifts (0, 8, 16 or 24), the remaining byte full (alpha, or unused): 16, 8, 0 for ARGB8888 (an
// SDL texture, a Windows bitmap), 0, 8, 16 for bytes R, G, B, A in memory on a little-endian
// machine (a canvas's image data under wasm).
constexpr DeviceColours deviceColours(const ScreenColours& c, int redShift, int greenShift,
                                      int blueShift) {
    const auto pack = [&](const std::array<std::uint8_t, 3>& rgb) {
        const std::uint32_t channels = 0xFFu << redShift | 0xFFu << greenShift | 0xFFu << blueShift;
        return (0xFFFFFFFFu & ~channels) | std::uint32_t{rgb[0]} << redShift |
               std::uint32_t{rgb[1]} << greenShift | std::uint32_t{rgb[2]} << blueShift;
    };
    return DeviceColours{pack(c.dark), pack(c.lit)};
}

} // namespace tsbox
