// The scale rule shared by the window and the page.
#include "console/frontend/scale.h"

#include <gtest/gtest.h>

namespace tsbox {
namespace {

struct ScaleCase {
    int width;
    int height;
    ScaleFactors expected;
};

TEST(FitScale, ChoosesTheLargestPictureOfAPreferredShape) {
    const ScaleCase cases[] = {
        {3840, 2400, {4, 6}}, // 5 x 6 would fit, but its pixels are too square
        {2160, 1392, {3, 4}}, // exactly 3 x 4
        {2159, 1392, {2, 3}}, // one pixel too narrow for 3 x 4
        {1440, 1044, {2, 3}}, // 2 x 3, the start-up window
        {1920, 1080, {2, 3}},         {2880, 2088, {4, 6}}, // 4 x 6 beats 3 x 5 and 3 x 4
        {3600, 1740, {3, 5}},                               // 3 x 5: 5/3 is still preferred
        {2160, 2088, {3, 5}},                               // 3 x 6 is bigger, but too tall
        {1440, 1392, {2, 3}},                               // 2 x 4 is bigger, but too tall
        {2880, 1044, {2, 3}},                               // 4 x 3 is bigger, but too wide
        {1 << 20, 1 << 20, {48, 64}}, // far beyond any display: capped, still preferred
    };
    for (const ScaleCase& c : cases) {
        EXPECT_EQ(fitScale(c.width, c.height), c.expected) << c.width << " x " << c.height;
    }
}

TEST(FitScale, WithoutAPreferredShapeTheLargestPictureThatFits) {
    const ScaleCase cases[] = {
        {720, 348, {1, 1}},   {1440, 696, {2, 2}}, // 1 x 2 and 2 x 1 are smaller
        {2160, 696, {3, 2}},                       // 6 is the most; 3 x 2 is the only way to get it
        {1440, 1000, {2, 2}},                      // 1 x 2 has the closer shape but 2 x 2 is bigger
        {720, 1392, {1, 4}}, // no pair of a preferred shape fits: all the room
    };
    for (const ScaleCase& c : cases) {
        EXPECT_EQ(fitScale(c.width, c.height), c.expected) << c.width << " x " << c.height;
    }
}

TEST(FitScale, ThePictureFitsAndNothingLargerOfAPreferredShapeDoes) {
    for (int w = 720; w <= 4000; w += 37) {
        for (int h = 348; h <= 3000; h += 29) {
            const ScaleFactors f = fitScale(w, h);
            ASSERT_LE(f.x * 720, w) << w << " x " << h;
            ASSERT_LE(f.y * 348, h) << w << " x " << h;
            if (!hasPreferredShape(f)) continue;
            for (int x = 1; x * 720 <= w; ++x) {
                for (int y = 1; y * 348 <= h; ++y) {
                    if (hasPreferredShape({x, y})) {
                        ASSERT_LE(x * y, f.x * f.y) << w << " x " << h;
                    }
                }
            }
        }
    }
}

TEST(FitScale, NeverBelowOneByOne) {
    EXPECT_EQ(fitScale(0, 0), (ScaleFactors{1, 1}));
    EXPECT_EQ(fitScale(719, 347), (ScaleFactors{1, 1}));
    EXPECT_EQ(fitScale(-5, 347), (ScaleFactors{1, 1}));
    EXPECT_EQ(fitScale(-5, 696), (ScaleFactors{1, 2})); // cropped across, fitted down
}

} // namespace
} // namespace tsbox
