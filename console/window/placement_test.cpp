#include "console/window/placement.h"

#include <gtest/gtest.h>

namespace tsbox {
namespace {

TEST(FirstWindowPlace, InsideTheUsableAreaWithItsFrame) {
    struct Case {
        const char* what;
        Area usable;
        Frame frame;
        Area want;
    };
    const Case cases[] = {
        {"a large desktop, no frame: 2 x 3, centred", {0, 0, 1600, 1200}, {}, {80, 78, 1440, 1044}},
        {"a large desktop with a frame", {0, 0, 1600, 1200}, {30, 2, 4, 2}, {80, 91, 1440, 1044}},
        // 1920 x 1080 with a 40-pixel bottom panel: 2 x 3 would fit the screen but not the area
        // with the frame around it.
        {"a full-HD desktop with a panel",
         {0, 0, 1920, 1040},
         {24, 1, 5, 1},
         {240, 181, 1440, 696}},
        {"the same without a panel", {0, 0, 1920, 1080}, {}, {240, 18, 1440, 1044}},
        {"a panel at the left", {64, 0, 1856, 1200}, {20, 0, 0, 0}, {272, 88, 1440, 1044}},
        {"too small even for 1 x 1", {10, 20, 640, 300}, {16, 3, 3, 3}, {13, 36, 720, 348}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Area got = firstWindowPlace(c.usable, c.frame);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
    }
}

} // namespace
} // namespace tsbox
