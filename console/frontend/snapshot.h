#pragma once
// Snapshots of a page: the pixels as a 720 x 348 PNG and the text grid as 25 lines of exactly 80
// characters. The runner's pictures are greyscale, lit white and dark black; the window saves
// the same pixels in its own two colours.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tsbox {

class Page;

// Two colours as red, green, blue.
struct PngColours {
    std::array<std::uint8_t, 3> dark{};
    std::array<std::uint8_t, 3> lit{};
};

std::string pageText(const Page& page);
// The bytes of the page's PNG file: 720 x 348, 8 bits of grey a pixel, 255 lit and 0 dark.
// Throws std::bad_alloc when memory runs out.
std::vector<unsigned char> pagePng(const Page& page);
// The same pixels in two colours: an indexed PNG whose palette is dark, then lit (in builds
// with libpng, which the window is).
std::vector<unsigned char> pagePng(const Page& page, const PngColours& colours);

} // namespace tsbox
