#pragma once
// Snapshots of a page: the pixels as a 720 x 348 PNG and the text grid as 25 lines of exactly 80
// characters. The runner's pictures are greyscale, lit white and dark black; the window and the
// page save the same pixels in the screen's two colours. One PNG writer (png_writer.h) for all.
#include <string>
#include <vector>

#include "console/frontend/colours.h"

namespace tsbox {

class Page;

std::string pageText(const Page& page);
// The bytes of the page's PNG file: 720 x 348, 8 bits of grey a pixel, 255 lit and 0 dark.
// Throws std::bad_alloc when memory runs out.
std::vector<unsigned char> pagePng(const Page& page);
// The same pixels in two colours: an indexed PNG whose palette is dark, then lit.
std::vector<unsigned char> pagePng(const Page& page, const ScreenColours& colours);

} // namespace tsbox
