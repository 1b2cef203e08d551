/*
 * Keeps a copy of the page pixels last shown, to find what needs redrawing. The calls run in a
 * cycle: due compares version and page number, changed gives the rectangle bounding the differing
 * pixels, and after drawing record copies that rectangle into the copy.
 */
#include "console/frontend/shown_page.h"

#include <cstring>

#include "console/console.h"
#include "console/page.h"

namespace tsbox {

ShownPage::ShownPage() : pixels_(static_cast<std::size_t>(Page::kWidth) * Page::kHeight, 0) {}

bool ShownPage::due(const Console& console) const {
    return !shownAnything_ || console.visibleVersion() != version_ ||
           console.visiblePage() != page_;
}

ScreenRect ShownPage::changed(const Page& page) const {
    // Before the first record the copy reflects nothing drawn, so even a blank page counts as
    // wholly changed.
    if (!shownAnything_) return ScreenRect{};
    const std::uint8_t* now = page.pixelData();
    const std::uint8_t* shown = pixels_.data();
    const auto rowDiffers = [&](int y) {
        return std::memcmp(now + y * Page::kWidth, shown + y * Page::kWidth, Page::kWidth) != 0;
    };
    int top = 0;
    while (top < Page::kHeight && !rowDiffers(top)) ++top;
    if (top == Page::kHeight) return ScreenRect{0, 0, 0, 0};
    // Needs no bound: row top differs, so the scan stops there at the latest.
    int bottom = Page::kHeight - 1;
    while (!rowDiffers(bottom)) --bottom;
    int left = Page::kWidth;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* a = now + y * Page::kWidth;
        const std::uint8_t* b = shown + y * Page::kWidth;
        // Only columns outside the span found so far are searched: with left 5 and right 9,
        // columns 0 to 4 and 719 down to 10.
        for (int x = 0; x < left; ++x) {
            if (a[x] != b[x]) {
                left = x;
                break;
            }
        }
        for (int x = Page::kWidth - 1; x > right; --x) {
            if (a[x] != b[x]) {
                right = x;
                break;
            }
        }
    }
    return ScreenRect{left, top, right - left + 1, bottom - top + 1};
}

void ShownPage::record(const Console& console, const ScreenRect& shown) {
    const Page& page = console.page(console.visiblePage());
    for (int y = shown.y; y < shown.y + shown.height; ++y) {
        std::memcpy(pixels_.data() + static_cast<std::size_t>(y) * Page::kWidth + shown.x,
                    page.pixelData() + static_cast<std::size_t>(y) * Page::kWidth + shown.x,
                    static_cast<std::size_t>(shown.width));
    }
    // Set even for an empty rectangle, so a new version with identical pixels stops being due.
    shownAnything_ = true;
    version_ = console.visibleVersion();
    page_ = console.visiblePage();
}

} // namespace tsbox
