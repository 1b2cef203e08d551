/*
 * Checks window placement against tables of rectangles worked out by hand. One shared loop runs a
 * table under a single scale rule, and the two tables have desktops in common, so the rows show
 * where the rules part. The least sizes, which the too-small rows depend on, are pinned separately
 * at the end.
 */
#include "console/window/placement.h"

#include <gtest/gtest.h>

#include <iterator>

namespace tsbox {
namespace {

struct PlaceCase {
    const char* what;
    Area usable;
    Frame frame;
    // The inside of the window, without the frame.
    Area want;
};

// Takes a pointer range so that tables of different lengths can share it.
void expectPlaces(const PlaceCase* begin, const PlaceCase* end, ScaleRule rule) {
    for (const PlaceCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->what);
        const Area got = firstWindowPlace(c->usable, c->frame, rule);
        EXPECT_EQ(got.x, c->want.x);
        EXPECT_EQ(got.y, c->want.y);
        EXPECT_EQ(got.width, c->want.width);
        EXPECT_EQ(got.height, c->want.height);
    }
}

TEST(FirstWindowPlace, TheLargestPictureOfTheScreensShapeInTheUsableArea) {
    // The small laptop: the room is 1366 x 710, so the picture is 710 * 40 / 29 = 979 wide, and x
    // is (1366 - 979) / 2 = 193.
    const PlaceCase cases[] = {
        {"a large desktop, no frame: 2 x 3, centred", {0, 0, 1600, 1200}, {}, {80, 78, 1440, 1044}},
        {"a large desktop with a frame", {0, 0, 1600, 1200}, {30, 2, 4, 2}, {80, 91, 1440, 1044}},
        // 1920 x 1080 with a 40-pixel bottom panel: 2 x 3 would fit the screen but not the area
        // with the frame around it; the picture is as high as the room, 1011 * 40 / 29 wide.
        {"a full-HD desktop with a panel",
         {0, 0, 1920, 1040},
         {24, 1, 5, 1},
         {263, 24, 1394, 1011}},
        {"the same without a panel", {0, 0, 1920, 1080}, {}, {240, 18, 1440, 1044}},
        {"a panel at the left", {64, 0, 1856, 1200}, {20, 0, 0, 0}, {272, 88, 1440, 1044}},
        {"a small laptop", {0, 0, 1366, 740}, {30, 0, 0, 0}, {193, 30, 979, 710}},
        {"too small for the least window", {10, 20, 640, 300}, {16, 3, 3, 3}, {13, 36, 720, 522}},
    };
    expectPlaces(std::begin(cases), std::end(cases), ScaleRule::kFit);
}

TEST(FirstWindowPlace, WholePixelsKeepTheWholeNumberFactors) {
    // With the panel the room is 1918 x 1011: 1011 / 348 gives 2 down, and y is 24 + (1011 - 696)
    // / 2 = 181.
    const PlaceCase cases[] = {
        {"a large desktop, no frame: 2 x 3, centred", {0, 0, 1600, 1200}, {}, {80, 78, 1440, 1044}},
        {"a full-HD desktop with a panel: 2 x 2",
         {0, 0, 1920, 1040},
         {24, 1, 5, 1},
         {240, 181, 1440, 696}},
        {"a small laptop: 1 x 2", {0, 0, 1366, 740}, {30, 0, 0, 0}, {323, 37, 720, 696}},
        {"too small even for 1 x 1", {10, 20, 640, 300}, {16, 3, 3, 3}, {13, 36, 720, 348}},
    };
    expectPlaces(std::begin(cases), std::end(cases), ScaleRule::kWholePixels);
}

TEST(MinimumWindowSize, ThePictureAtAScaleOfOne) {
    EXPECT_EQ(minimumWindowSize(ScaleRule::kFit), (Area{0, 0, 720, 522}));
    EXPECT_EQ(minimumWindowSize(ScaleRule::kWholePixels), (Area{0, 0, 720, 348}));
}

} // namespace
} // namespace tsbox
