// The vented design through whole runs: volume and tuning defaults, results, coefficients and
// the curve, pixel for pixel; and entries for which the formulas have no real value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/responses.h"
#include "tests/support/design_runs.h"

namespace tsbox {
namespace {

using test_support::addedPoints;
using test_support::differences;
using test_support::runDesigns;
using test_support::sweepColumns;
using test_support::withCurve;

// Unlike the sealed level, this one takes a const state and stores nothing, so the lambda need not
// be mutable. It holds a copy and may outlive the argument.
std::function<float(float)> ventedLevel(const DesignState& state) {
    return [state](float f) { return ventedResponseLevel(state, f); };
}

float levelAtColumn(const DesignState& state, int x) {
    return ventedResponseLevel(state, frequencyAtColumn(static_cast<std::int16_t>(x)));
}

// One run serves all tests of this fixture: it is made before the first of them and deleted after
// the last, and the accessors hand it out as const so that no test can change what the next one
// sees.
class OptimumVentedBox : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Vas 2, Qts .4 and Fs 30 are typed; the three empty lines choose the optimum volume, the
        // default accuracy and the tuning that suits the volume.
        run_ = new test_support::DesignRun(runDesigns(
            "!snap frame\n<F1>\n2<Enter>\n.4<Enter>\n30<Enter>\n<Enter>\n<Enter>\n<Enter>\n"
            "!snap done\n"));
    }
    static void TearDownTestSuite() { delete run_; }
    static const test_support::DesignRun& run() { return *run_; }
    static const DesignState& state() { return run_->state; }
    static test_support::DesignRun* run_;
};
test_support::DesignRun* OptimumVentedBox::run_ = nullptr;

TEST_F(OptimumVentedBox, VolumeTuningAndCutOffComeFromTheDriver) {
    // By hand: 0.4^2.87 x 15 x 2 = 2.1629. Vas/Vb is then 0.9247; its square root times 30 gives
    // the cut-off 28.848, and its power 0.32 times 30 the tuning 29.258.
    EXPECT_NEAR(state().vb, 2.1629, 5e-5);
    EXPECT_NEAR(state().f3, 28.848, 5e-4);
    EXPECT_NEAR(state().fb, 29.258, 5e-4);
    // The prompt ends in column 48 and column 49 is blank because nothing was typed; the volume
    // follows from column 50 in a five-cell field, hence two blanks before 2.16.
    EXPECT_EQ(run().text("done", 23, 1, 54),
              "Vb (volume) hit return for optimum volume CU FT=  2.16");
    EXPECT_EQ(run().text("done", 20, 55, 80), "3-db down point = 28.85hz ");
    EXPECT_EQ(run().text("done", 21, 60, 80), "Tune port to 29.26hz ");
    EXPECT_EQ(run().text("done", 24, 1, 43), "Accuracy of graph (0-20) 20 is default  20 ");
    EXPECT_EQ(run().text("done", 23, 65, 75), "Done  Ready");
}

TEST_F(OptimumVentedBox, CoefficientsOfTheResponse) {
    // Fb/Fs is 0.97526, and its square is A. The box-loss term adds 0.13932 to both B (0.95113 /
    // 0.4 = 2.37782) and D (1 / 0.4 = 2.5). C is 1 + 0.95113 + 0.34831 + 0.92468.
    EXPECT_NEAR(state().ventCoefA, 0.95113, 5e-6);
    EXPECT_NEAR(state().ventCoefB, 2.51714, 5e-6);
    EXPECT_NEAR(state().ventCoefC, 3.22412, 5e-6);
    EXPECT_NEAR(state().ventCoefD, 2.63932, 5e-6);
}

TEST_F(OptimumVentedBox, CurveStartsAtColumn147AndSettlesOnTheZeroLine) {
    const Page& frame = run().run.snap("frame");
    const Page& done = run().run.snap("done");
    EXPECT_TRUE(differences(done, frame, 40, 146).empty());
    EXPECT_TRUE(done.pixel(147, 238));
    EXPECT_FALSE(frame.pixel(147, 238));
    struct Point {
        int x;
        double level;
        int y;
    };
    // Rows are cut, not rounded: -2.98 dB gives 90 + 29.8 = 119.8, which is row 119.
    for (const Point p : {Point{147, -14.84, 238}, Point{211, -2.98, 119}, Point{266, -0.43, 94},
                          Point{492, -0.07, 90}}) {
        const float level = levelAtColumn(state(), p.x);
        EXPECT_NEAR(level, p.level, 0.005) << p.x;
        EXPECT_EQ(rowForLevel(level), p.y) << p.x;
        EXPECT_TRUE(done.pixel(p.x, p.y)) << p.x;
    }
    EXPECT_NEAR(frequencyAtColumn(147), 19.28, 0.005);
    // The printed cut-off comes from Vas, Vb and Fs, not from the curve, so the two agree only
    // roughly: the level is already -2.98 dB at 28.55 Hz, while the cut-off reads 28.85.
    EXPECT_NEAR(frequencyAtColumn(211), 28.55, 0.005);
    // Every column of the sweep, and nothing else.
    EXPECT_TRUE(differences(done, withCurve(frame, sweepColumns(1), ventedLevel(state()))).empty());
}

TEST(VentedDesign, TypedVolumeAndTuning) {
    struct Case {
        const char* volume;
        const char* tuning;
        const char* volumeEcho;
        const char* cutOff;
        const char* tuned;
    };
    // For a volume of 3, Vas/Vb is 0.667: the cut-off is 0.8165 x 30 = 24.49 and the suited tuning
    // 0.8783 x 30 = 26.35. An empty line and a 0 must give the same results in both entries.
    for (const Case c :
         {Case{"", "", " 2.16", "28.85", "29.26"}, Case{"3", "", " 3.00", "24.49", "26.35"},
          Case{"0", "", " 2.16", "28.85", "29.26"},
          // A typed tuning leaves the cut-off alone.
          Case{"3", "40", " 3.00", "24.49", "40.00"}, Case{"3", "0", " 3.00", "24.49", "26.35"}}) {
        const auto run =
            runDesigns(std::string("<F1>\n2<Enter>\n.4<Enter>\n30<Enter>\n") + c.volume +
                       "<Enter>\n<Enter>\n" + c.tuning + "<Enter>\n!snap done\n");
        const std::string label = std::string(c.volume) + "/" + c.tuning;
        // Column 49 keeps the first character typed. For an empty entry `volume[0]` is the
        // terminating null, so a blank is expected instead.
        EXPECT_EQ(run.text("done", 23, 49, 54),
                  std::string(1, c.volume[0] ? c.volume[0] : ' ') + c.volumeEcho)
            << label;
        EXPECT_EQ(run.text("done", 20, 73, 79), std::string(c.cutOff) + "hz") << label;
        EXPECT_EQ(run.text("done", 21, 60, 79), std::string("Tune port to ") + c.tuned + "hz")
            << label;
        EXPECT_EQ(run.text("done", 23, 65, 68), "Done") << label;
    }
}

TEST(VentedDesign, ATuningIsAskedAfterTheAccuracyBesideTheQtsRow) {
    const auto run =
        runDesigns("<F1>\n2<Enter>\n.4<Enter>\n30<Enter>\n<Enter>\n<Enter>\n!snap tuning\n");
    // The design prints just the label; the question mark and the blank after it come from the
    // number entry.
    EXPECT_EQ(run.text("tuning", 21, 60, 74), "Tune port to ? ");
    EXPECT_EQ(run.text("tuning", 20, 55, 80), std::string(26, ' ')); // results come after
}

TEST(VentedDesign, AnEmptyVolumeGivesTheOptimumAgainAfterATypedOne) {
    // The second run's empty lines keep the driver's Vas, Qts and Fs but not the volume: an empty
    // volume stores 0 over the 3, which brings back the optimum.
    const auto run = runDesigns("<F1>\n2<Enter>\n.4<Enter>\n30<Enter>\n3<Enter>\n<Enter>\n<Enter>\n"
                                "<F1>\n<Enter>\n<Enter>\n<Enter>\n<Enter>\n<Enter>\n<Enter>\n"
                                "!snap second\n");
    EXPECT_EQ(run.text("second", 23, 50, 54), " 2.16");
    EXPECT_NEAR(run.state.vb, 2.1629, 5e-5);
}

TEST(VentedDesign, ColumnsAboveNineDbSetNoPoint) {
    // Qts 1.5 in a 1 cubic foot box peaks at 11.34 dB near 62 Hz.
    const auto run = runDesigns("!snap frame\n<F1>\n2<Enter>\n1.5<Enter>\n30<Enter>\n1<Enter>\n"
                                "<Enter>\n<Enter>\n!snap done\n");
    const DesignState& d = run.state;
    EXPECT_EQ(run.text("done", 20, 73, 79), "42.43hz");
    EXPECT_EQ(run.text("done", 21, 73, 79), "37.45hz");
    const Page& frame = run.run.snap("frame");
    const Page& done = run.run.snap("done");
    // Row 0 is +9 dB, so the curve has a gap where it would lie above the graph, and it resumes on
    // the far side of the peak.
    EXPECT_TRUE(differences(done, frame, 320, 362).empty());
    float peak = -100;
    for (int x = 320; x <= 362; ++x) {
        EXPECT_GT(levelAtColumn(d, x), 9.0f) << x;
        peak = std::max(peak, levelAtColumn(d, x));
    }
    EXPECT_NEAR(peak, 11.34, 0.01);
    EXPECT_NEAR(levelAtColumn(d, 319), 8.97, 0.005);
    EXPECT_NEAR(levelAtColumn(d, 363), 8.88, 0.005);
    // The edges of the gap: 8.97 dB gives 90 - 89.7 = 0.3, row 0, and 8.88 dB gives 1.2, row 1.
    EXPECT_TRUE(done.pixel(319, 0));
    EXPECT_TRUE(done.pixel(363, 1));
    EXPECT_FALSE(frame.pixel(363, 1));
    EXPECT_TRUE(differences(done, withCurve(frame, sweepColumns(1), ventedLevel(d))).empty());
}

TEST(VentedDesign, EntriesWithoutARealResultStillEndTheDesign) {
    struct Case {
        const char* name;
        const char* entries; // Vas, Qts, Fs, volume, accuracy, tuning
        const char* volumeEcho;
        const char* cutOff;
        const char* tuned;
    };
    // A NaN volume or tuning is not equal to 0, so no default replaces it and it runs on into the
    // results. In the tiny case 1E-30^2.87 x 15 x 1E30 is about 1.5E-55, too small for a single;
    // the resulting 0 is not asked for again, and Vas/Vb becomes infinite.
    for (const Case c : {
             // No real optimum volume for a negative Qts.
             Case{"negative qts", "2|-.4|30|||", "%NaN ", "%NaNhz", "%NaNhz"},
             // Volume and Vas of opposite signs: no real cut-off or tuning.
             Case{"negative volume", "2|.4|30|-3||", "-3.00", "%NaNhz", "%NaNhz"},
             Case{"negative vas", "-2|.4|30|3||", " 3.00", "%NaNhz", "%NaNhz"},
             // The optimum volume underflows to 0: the cut-off and tuning are infinite.
             Case{"tiny qts", "1E30|1E-30|30|||", " 0.00", "%Infhz", "%Infhz"},
             Case{"huge volume", "2|.4|30|1E30||", "%", " 0.00hz", " 0.00hz"},
             Case{"tiny fs", "2|.4|1E-30|||", " 2.16", " 0.00hz", " 0.00hz"},
             Case{"huge fs", "2|.4|1E30|||", " 2.16", "%", "%"},
         }) {
        const auto run = runDesigns("!snap frame\n<F1>\n" + test_support::entryKeysOf(c.entries) +
                                    "<Enter>\n!snap done\n");
        EXPECT_EQ(run.run.status, 0) << c.name;
        EXPECT_EQ(run.handlersEnded, 1) << c.name;
        EXPECT_EQ(run.text("done", 23, 65, 75), "Done  Ready") << c.name;
        const std::string echo = c.volumeEcho;
        // A leading % marks a value that does not fit its field; where the exact digits do not
        // matter, the % alone is expected.
        EXPECT_EQ(run.textAt("done", 23, 50, echo), echo) << c.name;
        const std::string cutOff = c.cutOff, tuned = c.tuned;
        EXPECT_EQ(run.textAt("done", 20, 73, cutOff), cutOff) << c.name;
        EXPECT_EQ(run.textAt("done", 21, 73, tuned), tuned) << c.name;
        const DesignState& d = run.state;
        // The curve is compared even when the results are NaN or infinite: the expected page then
        // gains no point where the level is not finite.
        EXPECT_TRUE(differences(run.run.snap("done"),
                                withCurve(run.run.snap("frame"), sweepColumns(1), ventedLevel(d)))
                        .empty())
            << c.name;
    }
}

} // namespace
} // namespace tsbox
