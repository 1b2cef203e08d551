// The graph frame, pixel for pixel, and the start-up screen it is part of.
#include "graph/frame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/script_harness.h"

namespace tsbox {
namespace {

// The tests only read one shared run: it is created before the first test of the suite and deleted
// after the last. Its script types no key, so "start" is the visible page as start-up leaves it
// and "spare" is page 1 at the same moment.
class StartUpScreen : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        run_ = new test_support::ScriptRun(test_support::runScript("!snap start\n!page 1 spare\n"));
    }
    static void TearDownTestSuite() { delete run_; }
    static const Page& screen() { return run_->snap("start"); }
    static test_support::ScriptRun* run_;
};
test_support::ScriptRun* StartUpScreen::run_ = nullptr;

// The columns are 40 plus multiples of 113, one per doubling from 10 Hz to 640 Hz.
TEST_F(StartUpScreen, OctaveLinesAreDottedOnEverySecondRow) {
    for (int x : {40, 153, 266, 379, 492, 605, 718}) {
        for (int y = 0; y <= 240; ++y) {
            // Every even row down to 240, the last grid row, is lit; the decibel grid and the
            // solid 0 dB line lie on even rows too, so no odd row is lit.
            const bool expected = y % 2 == 0;
            EXPECT_EQ(screen().pixel(x, y), expected) << x << "," << y;
        }
    }
}

// Row 10 is a dotted grid row, so the dark pixels beside 715 and 718 show where the dots stop. Row
// 90 is 0 dB, (9 - 0) * 10, and is solid through 719, past the last grid dot.
TEST_F(StartUpScreen, GridEndsAt715AndTheZeroLineAt719) {
    EXPECT_TRUE(screen().pixel(715, 10));
    EXPECT_FALSE(screen().pixel(716, 10));
    EXPECT_FALSE(screen().pixel(717, 10));
    EXPECT_TRUE(screen().pixel(718, 10)); // the 640 Hz octave line
    EXPECT_FALSE(screen().pixel(719, 10));
    EXPECT_FALSE(screen().pixel(41, 10));
    for (int x = 40; x <= 719; ++x) EXPECT_TRUE(screen().pixel(x, 90)) << x;
    EXPECT_FALSE(screen().pixel(42, 11));
}

// Ticks fill rows 241 to 247, just under the grid's last row, 240. The column is rounded to
// nearest: 10 Hz computes as 39.99992, which truncation would put at 39, off its octave line.
TEST_F(StartUpScreen, TicksStandAtRoundedColumns) {
    struct Tick {
        int hz, column;
    };
    for (const Tick t :
         {Tick{10, 40}, Tick{30, 219}, Tick{100, 415}, Tick{150, 481}, Tick{300, 594},
          Tick{490, 674}, Tick{600, 707}, Tick{630, 715}, Tick{640, 718}}) {
        EXPECT_EQ(static_cast<int>(std::nearbyint(frameColumnOf(static_cast<float>(t.hz)))),
                  t.column)
            << t.hz;
        for (int y = 241; y <= 247; ++y) EXPECT_TRUE(screen().pixel(t.column, y)) << t.hz;
        EXPECT_FALSE(screen().pixel(t.column, 248));
    }
    EXPECT_FALSE(screen().pixel(482, 244)); // 150 Hz is 481.48: rounded, not truncated up
    EXPECT_FLOAT_EQ(frameColumnOf(10.0f), 39.99992f);
}

// Text rows are 14 pixels high and count from 1, so a label sits in the text row holding its
// level's pixel row: +3 dB is row 60, and 60 / 14 + 1 = 5. Four characters of 9 pixels end at
// column 35, so 36 to 39 must stay dark even beside a label.
TEST_F(StartUpScreen, NothingLeftOfColumn40ButTheDecibelLabels) {
    const int labelRows[] = {2, 5, 7, 10, 14, 18};
    for (int y = 0; y <= 247; ++y) {
        const int textRow = y / 14 + 1;
        bool label = false;
        for (int r : labelRows) label = label || r == textRow;
        for (int x = 0; x < 40; ++x) {
            if (label && x < 36) continue;
            EXPECT_FALSE(screen().pixel(x, y)) << x << "," << y;
        }
    }
}

TEST_F(StartUpScreen, LabelsAndKeyLine) {
    const auto& run = *run_;
    EXPECT_EQ(run.row("start", 19),
              "    10Hz        20Hz        40Hz         80Hz        160Hz       320Hz     640Hz");
    EXPECT_EQ(run.text("start", 2, 1, 4), "  +7");
    EXPECT_EQ(run.text("start", 5, 1, 4), "  +3");
    EXPECT_EQ(run.text("start", 7, 1, 4), " 0db");
    EXPECT_EQ(run.text("start", 10, 1, 4), "  -4");
    EXPECT_EQ(run.text("start", 14, 1, 4), " -10");
    EXPECT_EQ(run.text("start", 18, 1, 4), " -15");
    EXPECT_EQ(run.row("start", 25),
              "  VENTED  SEALED           SPL    PORT     SIZES           CU FT  CLEAR   EXIT  ");
    EXPECT_EQ(run.text("start", 23, 71, 75), "Ready");
}

// "Ready" takes text row 23, columns 71 to 75, which is pixel rows 308 to 321 and columns 630 to
// 674. Only that cell range may differ; ASSERT stops at the first other mismatch instead of
// reporting thousands.
TEST_F(StartUpScreen, BothPagesHoldTheSameFrameButReady) {
    const Page& spare = run_->snap("spare");
    for (int y = 0; y < Page::kHeight; ++y) {
        const bool readyRow = y >= 22 * 14 && y < 23 * 14;
        for (int x = 0; x < Page::kWidth; ++x) {
            const bool readyCell = readyRow && x >= 70 * 9 && x < 75 * 9;
            if (!readyCell) {
                ASSERT_EQ(screen().pixel(x, y), spare.pixel(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(run_->text("spare", 23, 71, 75), "     ");
}

} // namespace
} // namespace tsbox
