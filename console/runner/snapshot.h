#pragma once
// Snapshots of a page: the pixels as a 720 x 348 greyscale PNG (lit white, dark black) and the
// text grid as 25 lines of exactly 80 characters.
#include <string>
#include <vector>

namespace tsbox {

class Page;

std::string pageText(const Page& page);
// The bytes of the page's PNG file: 720 x 348, 8 bits of grey a pixel, 255 lit and 0 dark.
// Throws std::bad_alloc when memory runs out.
std::vector<unsigned char> pagePng(const Page& page);

} // namespace tsbox
