// The picture's place and its scaling, shared by the window and the page.
#include "console/frontend/scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace tsbox {
namespace {

// --- The whole-pixels rule ---------------------------------------------------------------------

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

// --- Where the picture goes ----------------------------------------------------------------------

struct PlaceCase {
    int width;
    int height;
    DeviceRect expected;
};

TEST(FitPicture, TheLargestPictureOfTheScreensShapeCentred) {
    // Worked out by hand: the picture is 40 : 29 (720 x 522), its other side rounded to the
    // nearest device pixel, the margin split with the odd pixel after the picture.
    const PlaceCase cases[] = {
        {1920, 1080, {215, 0, 1490, 1080}}, // 1080 * 40 / 29 = 1489.66
        {1920, 1028, {251, 0, 1418, 1028}}, // 1417.93
        {1366, 768, {153, 0, 1059, 768}},   // 1059.31; margins 153 and 154
        {1280, 654, {189, 0, 902, 654}},    // 902.07
        {844, 390, {153, 0, 538, 390}},     // 537.93: a phone on its side, below 1 across
        {390, 844, {0, 280, 390, 283}},     // upright: as wide as the phone, 282.75 high
        {500, 300, {43, 0, 414, 300}},      // smaller than the screen: averaged, not cropped
        {3840, 2160, {430, 0, 2979, 2160}}, // 2979.31
        {2560, 1440, {287, 0, 1986, 1440}}, // 1986.21
        {720, 348, {120, 0, 480, 348}},     // exactly 480: the screen's size is too flat
        {1440, 1044, {0, 0, 1440, 1044}},   // exactly 2 x 3
        {2880, 2088, {0, 0, 2880, 2088}},   // exactly 4 x 6
        {1441, 1044, {0, 0, 1440, 1044}},   // one column to spare: 1 + 0 margins
        {1440, 2000, {0, 478, 1440, 1044}}, // as wide as the space
        {1, 1, {0, 0, 1, 1}},
        {0, 500, {}},
        {500, 0, {}},
        {-3, 100, {}},
    };
    for (const PlaceCase& c : cases) {
        EXPECT_EQ(fitPicture(c.width, c.height), c.expected) << c.width << " x " << c.height;
    }
}

TEST(FitPicture, InsideTheSpaceTouchingTwoSidesInTheScreensShape) {
    for (int w = 1; w <= 4000; w += 13) {
        for (int h = 1; h <= 2500; h += 11) {
            const DeviceRect p = fitPicture(w, h);
            ASSERT_FALSE(p.empty()) << w << " x " << h;
            ASSERT_GE(p.x, 0);
            ASSERT_GE(p.y, 0);
            ASSERT_LE(p.x + p.width, w) << w << " x " << h;
            ASSERT_LE(p.y + p.height, h) << w << " x " << h;
            ASSERT_TRUE(p.width == w || p.height == h) << w << " x " << h;
            ASSERT_EQ(p.x, (w - p.width) / 2);
            ASSERT_EQ(p.y, (h - p.height) / 2);
            // The other side is within half a device pixel of the shape.
            if (p.width == w) {
                ASSERT_LE(std::abs(2.0 * p.height - 2.0 * w * 29 / 40), 1.0) << w << " x " << h;
            } else {
                ASSERT_LE(std::abs(2.0 * p.width - 2.0 * h * 40 / 29), 1.0) << w << " x " << h;
            }
        }
    }
}

TEST(FitPicture, WholePixelsKeepsTheWholeNumberFactorsAndCrops) {
    const PlaceCase cases[] = {
        {1920, 1080, {240, 18, 1440, 1044}}, // 2 x 3
        {1920, 1028, {240, 166, 1440, 696}}, // 2 x 2: a 2 x 3 window does not fit
        {1366, 768, {323, 36, 720, 696}},    // 1 x 2: too narrow for 2 across
        {1440, 696, {0, 0, 1440, 696}},      // 2 x 2
        {720, 348, {0, 0, 720, 348}},
        {500, 300, {-110, -24, 720, 348}}, // never below 1 x 1: cropped, centred
        {2880, 2088, {0, 0, 2880, 2088}},
    };
    for (const PlaceCase& c : cases) {
        EXPECT_EQ(fitPicture(c.width, c.height, ScaleRule::kWholePixels), c.expected)
            << c.width << " x " << c.height;
    }
}

TEST(PictureMargins, TheMarginsAndThePictureTileTheSpace) {
    const struct {
        int width;
        int height;
        ScaleRule rule;
    } cases[] = {{1920, 1080, ScaleRule::kFit},         {390, 844, ScaleRule::kFit},
                 {1440, 1044, ScaleRule::kFit},         {1367, 769, ScaleRule::kFit},
                 {1920, 1080, ScaleRule::kWholePixels}, {500, 300, ScaleRule::kWholePixels},
                 {1366, 768, ScaleRule::kWholePixels}};
    for (const auto& c : cases) {
        const DeviceRect picture = fitPicture(c.width, c.height, c.rule);
        std::vector<int> covered(static_cast<std::size_t>(c.width * c.height), 0);
        const auto mark = [&](const DeviceRect& r) {
            for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, c.height); ++y) {
                for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, c.width); ++x) {
                    ++covered[static_cast<std::size_t>(y * c.width + x)];
                }
            }
        };
        mark(picture);
        for (const DeviceRect& m : pictureMargins(c.width, c.height, picture)) {
            EXPECT_GE(m.x, 0);
            EXPECT_GE(m.y, 0);
            EXPECT_LE(m.x + m.width, c.width);
            EXPECT_LE(m.y + m.height, c.height);
            mark(m);
        }
        for (std::size_t i = 0; i < covered.size(); ++i) {
            ASSERT_EQ(covered[i], 1)
                << c.width << " x " << c.height << " at " << i % c.width << ", " << i / c.width;
        }
    }
}

// --- Drawing the picture -------------------------------------------------------------------------

// Each byte of a pixel is the blend level 0 ... 255, so that the level can be read back.
constexpr DeviceColours kGrey{0x00000000u, 0xFFFFFFFFu};
constexpr std::uint32_t kAmber = 0xFFFFB000u;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kUntouched = 0x12345678u;

struct Device {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    Device(int w, int h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w * h), kUntouched) {}
    PixelBuffer buffer() { return PixelBuffer{pixels.data(), width, height, width}; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Page randomPage(std::mt19937& random) {
    Page page;
    std::uniform_int_distribution<int> density(0, 3);
    const int d = density(random);
    std::bernoulli_distribution lit(d == 0 ? 0.05 : d == 1 ? 0.3 : d == 2 ? 0.5 : 0.9);
    for (int y = 0; y < Page::kHeight; ++y) {
        for (int x = 0; x < Page::kWidth; ++x) page.setPixel(x, y, lit(random));
    }
    return page;
}

// How much of screen pixel j the device pixel i of an axis D long over S covers, as a part of
// the device pixel: the plain reading of "each device pixel the average of what it covers".
double cover(int i, int j, int screen, int device) {
    const double from = static_cast<double>(i) * screen / device;
    const double to = static_cast<double>(i + 1) * screen / device;
    const double overlap = std::min(to, j + 1.0) - std::max(from, static_cast<double>(j));
    return overlap > 0 ? overlap * device / screen : 0.0;
}

double modelLevel(const Page& page, const DeviceRect& picture, int dx, int dy) {
    const int i = dx - picture.x;
    const int k = dy - picture.y;
    const int j0 = static_cast<int>(std::floor(static_cast<double>(i) * 720 / picture.width));
    const int l0 = static_cast<int>(std::floor(static_cast<double>(k) * 348 / picture.height));
    double sum = 0;
    for (int l = std::max(0, l0 - 1); l < 348; ++l) {
        const double cy = cover(k, l, 348, picture.height);
        if (cy == 0 && l > l0) break;
        for (int j = std::max(0, j0 - 1); j < 720; ++j) {
            const double cx = cover(i, j, 720, picture.width);
            if (cx == 0 && j > j0) break;
            if (page.pixel(j, l)) sum += cx * cy;
        }
    }
    return 255.0 * sum;
}

TEST(ScalePage, EveryDevicePixelIsTheAverageOfTheScreenItCovers) {
    std::mt19937 random(16);
    std::uniform_int_distribution<int> across(200, 2600);
    std::uniform_int_distribution<int> down(100, 1800);
    for (int round = 0; round < 24; ++round) {
        const Page page = randomPage(random);
        const int w = across(random);
        const int h = down(random);
        Device device(w, h);
        const DeviceRect picture = fitPicture(w, h);
        EXPECT_EQ(scalePage(page, picture, device.buffer(), kGrey), picture);
        // Every device row of a sample of them, in full.
        for (int dy = picture.y; dy < picture.y + picture.height; dy += 7) {
            for (int dx = picture.x; dx < picture.x + picture.width; ++dx) {
                const double model = modelLevel(page, picture, dx, dy);
                const std::uint32_t got = device.at(dx, dy);
                ASSERT_EQ(got & 0xFF, got >> 24) << "the channels blend alike";
                // Exactly dark or lit where the model is; otherwise within a step of it.
                if (model == 0 || model == 255) {
                    ASSERT_EQ(static_cast<double>(got & 0xFF), model)
                        << w << " x " << h << " at " << dx << ", " << dy;
                } else {
                    ASSERT_LE(std::abs(static_cast<double>(got & 0xFF) - model), 1.0)
                        << w << " x " << h << " at " << dx << ", " << dy;
                }
            }
        }
    }
}

TEST(ScalePage, AtScalesOfTwoAndMoreEachScreenPixelsCentreIsItsOwnColour) {
    std::mt19937 random(2);
    const int sizes[][2] = {{1440, 1044}, {1490, 1080}, {1441, 697}, {2979, 2160},
                            {1986, 1440}, {2000, 700},  {3333, 1111}};
    for (const auto& size : sizes) {
        const Page page = randomPage(random);
        const DeviceRect picture{3, 5, size[0], size[1]}; // off the origin as in a window
        Device device(picture.x + picture.width + 2, picture.y + picture.height + 1);
        scalePage(page, picture, device.buffer(), DeviceColours{kBlack, kAmber});
        for (int y = 0; y < Page::kHeight; ++y) {
            const int dy = picture.y + static_cast<int>((y + 0.5) * picture.height / Page::kHeight);
            for (int x = 0; x < Page::kWidth; ++x) {
                const int dx =
                    picture.x + static_cast<int>((x + 0.5) * picture.width / Page::kWidth);
                ASSERT_EQ(device.at(dx, dy), page.pixel(x, y) ? kAmber : kBlack)
                    << size[0] << " x " << size[1] << ": screen pixel " << x << ", " << y;
            }
        }
    }
}

// The longest run of mixed device pixels along a device row (or column).
int longestBlendedRun(const Device& device, bool alongRow, int line, std::uint32_t dark,
                      std::uint32_t lit) {
    int longest = 0;
    int run = 0;
    const int n = alongRow ? device.width : device.height;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t v = alongRow ? device.at(i, line) : device.at(line, i);
        run = (v != dark && v != lit) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Whether device pixel i of an axis D long over S lies within one screen pixel.
bool withinOneScreenPixel(int i, int screen, int device) {
    return i * screen / device == ((i + 1) * screen - 1) / device;
}

TEST(ScalePage, SharpAboveOneBlendsOnlyOneDeviceRowOrColumnBetweenNeighbours) {
    // Alternate screen pixels lit and dark: every pair of neighbours differs, the hardest case.
    // Along a device row that lies within one screen row, each boundary between two screen
    // pixels has at most one mixed device pixel; at a scale of 2 or more whole ones lie between
    // any two mixed ones (below 2 the boundaries may fall into one device pixel after another).
    Page page;
    for (int y = 0; y < Page::kHeight; ++y) {
        for (int x = 0; x < Page::kWidth; ++x) page.setPixel(x, y, (x + y) % 2 == 0);
    }
    const int sizes[][2] = {{1490, 1080}, {1418, 1028}, {2979, 2160}, {1059, 768},
                            {902, 654},   {722, 523},   {1441, 1045}};
    for (const auto& size : sizes) {
        Device device(size[0], size[1]);
        scalePage(page, DeviceRect{0, 0, size[0], size[1]}, device.buffer(),
                  DeviceColours{kBlack, kAmber});
        const bool twoAcross = size[0] >= 2 * 720;
        const bool twoDown = size[1] >= 2 * 348;
        for (int y = 0; y < size[1]; ++y) {
            if (!withinOneScreenPixel(y, 348, size[1])) continue;
            int mixed = 0;
            for (int x = 0; x < size[0]; ++x) {
                mixed += device.at(x, y) != kBlack && device.at(x, y) != kAmber;
            }
            ASSERT_LE(mixed, 719) << size[0] << " x " << size[1] << " row " << y;
            if (twoAcross) {
                ASSERT_EQ(longestBlendedRun(device, true, y, kBlack, kAmber), 1)
                    << size[0] << " x " << size[1] << " row " << y;
            }
        }
        for (int x = 0; x < size[0]; ++x) {
            if (!withinOneScreenPixel(x, 720, size[0])) continue;
            int mixed = 0;
            for (int y = 0; y < size[1]; ++y) {
                mixed += device.at(x, y) != kBlack && device.at(x, y) != kAmber;
            }
            ASSERT_LE(mixed, 347) << size[0] << " x " << size[1] << " column " << x;
            if (twoDown) {
                ASSERT_EQ(longestBlendedRun(device, false, x, kBlack, kAmber), 1)
                    << size[0] << " x " << size[1] << " column " << x;
            }
        }
        // Mixtures of amber and black: red the level, green in proportion, blue none.
        for (const std::uint32_t v : device.pixels) {
            const std::uint32_t level = (v >> 16) & 0xFF;
            ASSERT_EQ(v >> 24, 0xFFu);
            ASSERT_EQ((v >> 8) & 0xFF, (0xB0u * level + 127) / 255);
            ASSERT_EQ(v & 0xFF, 0u);
        }
    }
}

TEST(ScalePage, WholeScalesAreNearestNeighbour) {
    std::mt19937 random(4);
    const int factors[][2] = {{1, 1}, {2, 3}, {2, 2}, {1, 2}, {3, 5}, {4, 6}};
    for (const auto& f : factors) {
        const Page page = randomPage(random);
        const DeviceRect picture{1, 2, 720 * f[0], 348 * f[1]};
        Device device(picture.width + 3, picture.height + 2);
        scalePage(page, picture, device.buffer(), DeviceColours{kBlack, kAmber});
        for (int dy = 0; dy < picture.height; ++dy) {
            for (int dx = 0; dx < picture.width; ++dx) {
                ASSERT_EQ(device.at(picture.x + dx, picture.y + dy),
                          page.pixel(dx / f[0], dy / f[1]) ? kAmber : kBlack)
                    << f[0] << " x " << f[1] << " at " << dx << ", " << dy;
            }
        }
    }
}

TEST(ScalePage, BelowOneALineFadesButNeverVanishes) {
    // A one-pixel line, across or down, at every position: each device row (column) it crosses
    // holds the line's share of light, wherever the line lies. Nearest-neighbour sampling loses
    // most such lines altogether.
    const int sizes[][2] = {{414, 300}, {390, 283}, {538, 390}, {100, 50}};
    for (const auto& size : sizes) {
        const DeviceRect picture{0, 0, size[0], size[1]};
        for (int x = 0; x < Page::kWidth; x += 5) {
            Page page;
            for (int y = 0; y < Page::kHeight; ++y) page.setPixel(x, y, true);
            Device device(size[0], size[1]);
            scalePage(page, picture, device.buffer(), kGrey);
            int light = 0;
            for (int dx = 0; dx < size[0]; ++dx) light += static_cast<int>(device.at(dx, 0) & 0xFF);
            EXPECT_NEAR(light, 255.0 * size[0] / 720, 2.0) << size[0] << " wide, line at x " << x;
        }
        for (int y = 0; y < Page::kHeight; y += 3) {
            Page page;
            for (int x = 0; x < Page::kWidth; ++x) page.setPixel(x, y, true);
            Device device(size[0], size[1]);
            scalePage(page, picture, device.buffer(), kGrey);
            int light = 0;
            for (int dy = 0; dy < size[1]; ++dy) light += static_cast<int>(device.at(0, dy) & 0xFF);
            EXPECT_NEAR(light, 255.0 * size[1] / 348, 2.0) << size[1] << " high, line at y " << y;
        }
    }
}

TEST(ScalePage, AChangedRectangleRedrawsExactlyWhatAWholeRedrawWould) {
    // The window keeps the picture of the page it showed and draws only where the page changed:
    // afterwards the buffer must be as if the new page had been drawn whole, and nothing beyond
    // the returned rectangle may have been written.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> across(300, 2000);
    std::uniform_int_distribution<int> down(150, 1400);
    for (int round = 0; round < 40; ++round) {
        const int w = across(random);
        const int h = down(random);
        const ScaleRule rule = round % 4 == 3 ? ScaleRule::kWholePixels : ScaleRule::kFit;
        const DeviceRect picture = fitPicture(w, h, rule);
        Page page = randomPage(random);
        Device shown(w, h);
        scalePage(page, picture, shown.buffer(), kGrey);

        std::uniform_int_distribution<int> x0(0, 719);
        std::uniform_int_distribution<int> y0(0, 347);
        ScreenRect changed{x0(random), y0(random), 0, 0};
        changed.width = std::uniform_int_distribution<int>(1, 720 - changed.x)(random) % 40 + 1;
        changed.height = std::uniform_int_distribution<int>(1, 348 - changed.y)(random) % 30 + 1;
        changed.width = std::min(changed.width, 720 - changed.x);
        changed.height = std::min(changed.height, 348 - changed.y);
        for (int y = changed.y; y < changed.y + changed.height; ++y) {
            for (int x = changed.x; x < changed.x + changed.width; ++x) {
                page.setPixel(x, y, !page.pixel(x, y));
            }
        }
        const std::vector<std::uint32_t> before = shown.pixels;
        const DeviceRect sent = scalePage(page, picture, shown.buffer(), kGrey, changed);
        EXPECT_EQ(sent, devicePixelsOf(picture, changed, w, h));

        Device whole(w, h);
        scalePage(page, picture, whole.buffer(), kGrey);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool inSent = x >= sent.x && x < sent.x + sent.width && y >= sent.y &&
                                    y < sent.y + sent.height;
                ASSERT_EQ(shown.at(x, y), whole.at(x, y))
                    << w << " x " << h << " at " << x << ", " << y << " (changed " << changed.x
                    << ", " << changed.y << " " << changed.width << " x " << changed.height << ")";
                if (!inSent) {
                    ASSERT_EQ(shown.at(x, y), before[static_cast<std::size_t>(y * w + x)])
                        << "written outside the rectangle sent, at " << x << ", " << y;
                }
            }
        }
    }
}

TEST(ScalePage, TheMarginsAreNeverTouchedAndACroppedPictureIsClipped) {
    const int spaces[][2] = {{1920, 1080}, {390, 844}, {1366, 768}};
    for (const auto& s : spaces) {
        for (const ScaleRule rule : {ScaleRule::kFit, ScaleRule::kWholePixels}) {
            Page page;
            for (int y = 0; y < Page::kHeight; ++y) {
                for (int x = 0; x < Page::kWidth; ++x) page.setPixel(x, y, true);
            }
            const DeviceRect picture = fitPicture(s[0], s[1], rule);
            Device device(s[0], s[1]);
            const DeviceRect drawn = scalePage(page, picture, device.buffer(), kGrey);
            for (const DeviceRect& m : pictureMargins(s[0], s[1], picture)) {
                for (int y = m.y; y < m.y + m.height; ++y) {
                    for (int x = m.x; x < m.x + m.width; ++x) {
                        ASSERT_EQ(device.at(x, y), kUntouched) << s[0] << " x " << s[1];
                    }
                }
            }
            // Every pixel of the picture that is on the device is drawn, lit.
            EXPECT_GE(drawn.x, 0);
            EXPECT_GE(drawn.y, 0);
            EXPECT_LE(drawn.x + drawn.width, s[0]);
            EXPECT_LE(drawn.y + drawn.height, s[1]);
            for (int y = drawn.y; y < drawn.y + drawn.height; ++y) {
                for (int x = drawn.x; x < drawn.x + drawn.width; ++x) {
                    ASSERT_EQ(device.at(x, y), kGrey.lit) << s[0] << " x " << s[1];
                }
            }
        }
    }
}

TEST(DevicePixelsOf, TheDevicePixelsThatShowAScreenRectangle) {
    const DeviceRect picture{10, 20, 1440, 1044}; // 2 x 3
    EXPECT_EQ(devicePixelsOf(picture, ScreenRect{}, 2000, 2000), picture);
    EXPECT_EQ(devicePixelsOf(picture, ScreenRect{5, 7, 1, 1}, 2000, 2000),
              (DeviceRect{20, 41, 2, 3}));
    EXPECT_EQ(devicePixelsOf(picture, ScreenRect{719, 347, 9, 9}, 2000, 2000),
              (DeviceRect{1448, 1061, 2, 3})); // clipped to the screen
    EXPECT_EQ(devicePixelsOf(picture, ScreenRect{0, 0, 720, 348}, 700, 500),
              (DeviceRect{10, 20, 690, 480})); // clipped to the device
    EXPECT_TRUE(devicePixelsOf(picture, ScreenRect{3, 3, 0, 5}, 2000, 2000).empty());
    EXPECT_TRUE(devicePixelsOf(DeviceRect{}, ScreenRect{}, 2000, 2000).empty());
    // Not a whole scale: the blended pixels on both sides belong to it.
    const DeviceRect odd{0, 0, 1080, 522}; // 1.5 x 1.5
    EXPECT_EQ(devicePixelsOf(odd, ScreenRect{1, 1, 1, 1}, 2000, 2000), (DeviceRect{1, 1, 2, 2}));
    EXPECT_EQ(devicePixelsOf(odd, ScreenRect{2, 2, 1, 1}, 2000, 2000), (DeviceRect{3, 3, 2, 2}));
    EXPECT_EQ(devicePixelsOf(odd, ScreenRect{0, 0, 2, 2}, 2000, 2000), (DeviceRect{0, 0, 3, 3}));
}

} // namespace
} // namespace tsbox
