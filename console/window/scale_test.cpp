#include "console/window/scale.h"

#include <gtest/gtest.h>

namespace tsbox {
namespace {

TEST(ChooseScale, LargestPictureWithTallPixelsOrElseLargestThatFits) {
    struct Case {
        int width, height;
        ScaleFactors want;
    };
    const Case cases[] = {
        {3840, 2400, {4, 6}}, // 5 x 6 would fit but its pixels are too square
        {2160, 1392, {3, 4}}, // 4/3 is still the right shape
        {2160, 1740, {3, 5}}, // and so is 5/3
        {2160, 2088, {3, 5}}, // 3 x 6 is too tall
        {1440, 1044, {2, 3}}, // the first window
        {1440, 1392, {2, 3}}, // 2 x 4 is bigger, but too tall
        {2880, 1044, {2, 3}}, // 4 x 3 is bigger, but too wide
        {1920, 1080, {2, 3}},
        {1920, 1010, {2, 2}}, // no pair of the right shape fits: the largest that does
        {1000, 800, {1, 2}},
        {2200, 400, {3, 1}},
        {720, 348, {1, 1}},
        {719, 347, {1, 1}}, // too small for the whole screen: cropped, never below 1 x 1
        {0, 0, {1, 1}},
        {-5, -5, {1, 1}},
        {1 << 20, 1 << 20, {48, 64}}, // far beyond any display: capped, still the right shape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const ScaleFactors got = chooseScale(c.width, c.height);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
    }
}

TEST(ChooseScale, PictureAlwaysFitsWhenTheScreenDoes) {
    for (int w = 720; w <= 4000; w += 37) {
        for (int h = 348; h <= 3000; h += 29) {
            const ScaleFactors f = chooseScale(w, h);
            ASSERT_LE(f.x * 720, w) << w << " x " << h;
            ASSERT_LE(f.y * 348, h) << w << " x " << h;
            // Nothing larger of the same rule is left out: one more step down or across either
            // does not fit or does not keep the pixel shape.
            const bool shaped = 3 * f.y >= 4 * f.x && 3 * f.y <= 5 * f.x;
            if (shaped) {
                for (int x = 1; x * 720 <= w; ++x) {
                    for (int y = 1; y * 348 <= h; ++y) {
                        if (3 * y >= 4 * x && 3 * y <= 5 * x) {
                            ASSERT_LE(x * y, f.x * f.y);
                        }
                    }
                }
            }
        }
    }
}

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
