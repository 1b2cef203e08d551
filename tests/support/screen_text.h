#pragma once
// What the tests read off a page: its text rows and whether two screens are the same.
#include <string>

#include "console/frontend/snapshot.h"
#include "console/page.h"

namespace tsbox::test_support {

// Text row (1..25) of a page, 80 characters.
inline std::string rowText(const Page& page, int row) {
    std::string s;
    for (int c = 1; c <= Page::kColumns; ++c) s += page.textAt(row, c);
    return s;
}

// A text row as the grid holds it: the text, then blanks to 80 columns.
inline std::string paddedRow(const std::string& text) {
    return text + std::string(Page::kColumns - text.size(), ' ');
}
inline const std::string kBlankRow(Page::kColumns, ' ');

inline bool samePixels(const Page& a, const Page& b) {
    for (int y = 0; y < Page::kHeight; ++y) {
        for (int x = 0; x < Page::kWidth; ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
        }
    }
    return true;
}

inline bool sameScreen(const Page& a, const Page& b) {
    return samePixels(a, b) && pageText(a) == pageText(b);
}

// Number of "beep" lines in what a run wrote.
inline int countBeeps(const std::string& out) {
    int n = 0;
    for (std::size_t at = out.find("beep\n"); at != std::string::npos;
         at = out.find("beep\n", at + 1)) {
        ++n;
    }
    return n;
}

} // namespace tsbox::test_support
