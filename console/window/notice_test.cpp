// The full-screen notice: where it goes around the picture, and what it draws there.
#include "console/window/notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/page.h"

namespace tsbox {
namespace {

// Checks the three steps of a notice separately: placing its box, painting it and preparing its
// text. Placement is tested against pictures fitted by fitPicture, so the expected columns and
// lines depend on the margins that leaves. Painting is compared pixel by pixel with a page of
// letters drawn here in the same way. The two rectangle helpers treat right and bottom edges as
// exclusive, so a box flush with the outer edge still counts as inside.
bool inside(const DeviceRect& inner, const DeviceRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Strict comparisons: a box that only touches the picture's edge, as one filling the margin may,
// does not overlap it.
bool overlaps(const DeviceRect& a, const DeviceRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(Notice, GoesBesideThePictureWhereThereIsRoomElseOverItsCorner) {
    struct Case {
        const char* what;
        int width, height;
        std::size_t characters;
        int scale, columns, lines;
        bool overPicture;
    };
    // A cell is 9 pixels wide, so 215 / 18 gives 11 columns, and 60 characters take 6 lines. A
    // single line shrinks to its text, hence 10 columns for 10 characters. In the tall space 1600
    // / 18 would give 88, but the page stops at 80. The tiny picture has 80 / 9 = 8 columns and
    // height for 4 lines, so only 32 of the 160 characters have room.
    const Case cases[] = {
        // 1489 x 1080 of picture, margins of 215 beside it: 11 columns at scale 2.
        {"a wide screen: beside", 1920, 1080, 60, 2, 11, 6, false},
        {"a short message beside, in one line", 1920, 1080, 10, 2, 10, 1, false},
        // 1600 x 1160 of picture, 220 below and above: room for 80 columns at scale 2.
        {"a tall screen: below", 1600, 1600, 100, 2, 80, 2, false},
        {"a space of the picture's own shape: over the corner", 720, 522, 60, 1, 60, 1, true},
        {"over a tiny picture: as much as fits", 80, 58, 160, 1, 8, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DeviceRect picture = fitPicture(c.width, c.height);
        const NoticeLayout layout = placeNotice(c.width, c.height, picture, c.characters);
        EXPECT_EQ(layout.scale, c.scale);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.lines, c.lines);
        EXPECT_EQ(layout.box.width, c.columns * Page::kCellWidth * c.scale);
        EXPECT_EQ(layout.box.height, c.lines * Page::kCellHeight * c.scale);
        EXPECT_TRUE(inside(layout.box, DeviceRect{0, 0, c.width, c.height}));
        // A notice in a margin must leave the picture wholly uncovered; only the fallback may
        // cover part of it.
        EXPECT_EQ(overlaps(layout.box, picture), c.overPicture);
        if (c.overPicture) { // at the picture's bottom left corner
            EXPECT_EQ(layout.box.x, picture.x);
            EXPECT_EQ(layout.box.y + layout.box.height, picture.y + picture.height);
        }
    }
    // Without characters there is no box at all, even though the margins have room.
    EXPECT_TRUE(placeNotice(1920, 1080, fitPicture(1920, 1080), 0).box.empty());
}

TEST(Notice, DrawsTheConsoleLettersInItsBoxOnly) {
    const int width = 1920;
    const int height = 1080;
    const DeviceRect picture = fitPicture(width, height);
    const std::string text = noticeText("saved ~/Bilder/tsbox-20240307-090503.png");
    const NoticeLayout layout = placeNotice(width, height, picture, text.size());
    ASSERT_FALSE(layout.box.empty());
    // Differs from both colours below, so a stray write outside the box shows up whichever colour
    // it used.
    constexpr std::uint32_t kUntouched = 0x12345678;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, kUntouched);
    const PixelBuffer target{pixels.data(), width, height, width};
    const DeviceColours colours{0xFF000000, 0xFFFFB000};
    drawNotice(target, layout, text, colours);

    // The letters as the console draws them, each pixel a scale x scale block.
    Page letters;
    // Rows and columns count from 1 and the text wraps at layout.columns: with 11 columns,
    // character 11 starts row 2.
    for (std::size_t i = 0; i < text.size(); ++i) {
        letters.drawCharacter(static_cast<int>(i) / layout.columns + 1,
                              static_cast<int>(i) % layout.columns + 1, text[i]);
    }
    int lit = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            const int bx = x - layout.box.x;
            const int by = y - layout.box.y;
            if (bx < 0 || by < 0 || bx >= layout.box.width || by >= layout.box.height) {
                ASSERT_EQ(p, kUntouched) << x << "," << y;
                continue;
            }
            // Dividing by the scale leads back to the letter's pixel: at scale 2, bx 0 and 1 both
            // read column 0.
            const bool want = letters.pixel(bx / layout.scale, by / layout.scale);
            // ASSERT stops at the first wrong pixel; EXPECT could report about two million.
            ASSERT_EQ(p, want ? colours.lit : colours.dark) << x << "," << y;
            lit += want ? 1 : 0;
        }
    }
    // Were both pages blank, the comparison above would pass on an all-dark box; this makes sure
    // letters were there.
    EXPECT_GT(lit, 100);
}

TEST(Notice, TextIsPrintableAsciiAndShortened) {
    struct Case {
        std::string message;
        std::string text;
    };
    // The two bytes of the accented letter become one question mark, while a byte that is not
    // valid UTF-8 is spelled out as an escape. The last message has 12 + 300 + 20 = 332
    // characters: 80 are kept from the front and 79 from the end, the mark counting as one towards
    // 160, which makes 162 once it is written as three dots.
    const Case cases[] = {
        {"saved ~/Pictures/tsbox-1.png", "saved ~/Pictures/tsbox-1.png"},
        {"saved ~/esc\x1b[31m\t\x07/a.png", "saved ~/esc\\x1b[31m\\x09\\x07/a.png"},
        {"saved ~/Bilder/caf\xc3\xa9/\xff.png", "saved ~/Bilder/caf?/\\xff.png"},
        {"cannot make " + std::string(300, 'p') + ": File name too long",
         "cannot make " + std::string(68, 'p') + "..." + std::string(59, 'p') +
             ": File name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(noticeText(c.message), c.text);
        EXPECT_LE(noticeText(c.message).size(), kNoticeMost + 2); // the mark is three letters
    }
}

} // namespace
} // namespace tsbox
