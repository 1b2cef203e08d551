// The maximum-output curve through whole runs: the reference, the excursion-limited rise, the
// thermal cap, kept entries, and entries for which the logarithms have no real value.
#include <gtest/gtest.h>

#include <string>

#include "design/responses.h"
#include "tests/support/design_runs.h"

namespace tsbox {
namespace {

using test_support::addedPoints;
using test_support::differences;
using test_support::runDesigns;

std::string maxOutputScript(const std::string& xmax, const std::string& diameter,
                            const std::string& power, const std::string& sensitivity) {
    return "!snap frame\n<F4>\n" + test_support::entryKeys({xmax, diameter, power, sensitivity}) +
           "!snap done\n";
}

// The frame with the points of the maximum-output sweep, every column from 40 to 720.
Page expectedScreen(const Page& frame, DesignState d) {
    return test_support::withCurve(frame, test_support::sweepColumns(1),
                                   [d](float f) mutable { return maximumOutputLevel(d, f); });
}

double levelAtColumn(DesignState d, int x) {
    return maximumOutputLevel(d, frequencyAtColumn(static_cast<std::int16_t>(x)));
}

TEST(MaximumOutput, WorkedDriver) {
    const auto run = runDesigns(maxOutputScript("5", "12", "100", "88"));
    const DesignState& d = run.state;
    EXPECT_EQ(d.thermalLimit, 108.0f);
    EXPECT_EQ(d.referenceLevel, 100.0f);
    EXPECT_EQ(run.text("done", 21, 55, 80), "0Db Reference = 100Db     ");
    EXPECT_EQ(run.text("done", 23, 65, 75), "Done  Ready");

    const Page& frame = run.run.snap("frame");
    const Page& done = run.run.snap("done");
    EXPECT_NEAR(levelAtColumn(d, 40), -20.1, 0.05);
    EXPECT_TRUE(differences(done, frame, 40, 88).empty());
    struct Point {
        int x;
        double level;
        int y;
    };
    for (const Point p : {Point{89, -14.92, 239}, Point{153, -8.10, 170}, Point{266, 3.94, 50}}) {
        EXPECT_NEAR(levelAtColumn(d, p.x), p.level, 0.005) << p.x;
        EXPECT_TRUE(done.pixel(p.x, p.y)) << p.x;
    }
    EXPECT_FALSE(frame.pixel(89, 239));
    EXPECT_NEAR(frequencyAtColumn(89), 13.5, 0.05);
    // Capped at the thermal limit, +8 dB, from 50.8 Hz on.
    EXPECT_LT(levelAtColumn(d, 304), 8.0);
    EXPECT_NEAR(frequencyAtColumn(305), 50.8, 0.05);
    for (int x = 305; x <= 719; ++x) {
        EXPECT_EQ(levelAtColumn(d, x), 8.0) << x;
        EXPECT_TRUE(done.pixel(x, 10)) << x;
    }
    EXPECT_TRUE(differences(done, expectedScreen(frame, d)).empty());
}

TEST(MaximumOutput, ASecondRunWithEmptyEntriesRepeatsTheCurve) {
    // The graph is cleared in between, so the second curve is drawn afresh.
    const auto run = runDesigns(maxOutputScript("5", "12", "100", "88") +
                                "<F9>\n<F4>\n<Enter>\n<Enter>\n<Enter>\n<Enter>\n!snap again\n");
    EXPECT_TRUE(differences(run.run.snap("again"), run.run.snap("done")).empty());
    EXPECT_FALSE(addedPoints(run.run.snap("again"), run.run.snap("frame")).empty());
    // Kept values are shown from the prompts' last column.
    EXPECT_EQ(run.text("again", 20, 1, 16), "Xmax (mm) = 5.0 ");
    EXPECT_EQ(run.text("again", 21, 1, 29), "Driver Diameter (in.) =12.00 ");
    EXPECT_EQ(run.text("again", 22, 1, 28), "Thermal Wattage Rating =100 ");
    EXPECT_EQ(run.text("again", 23, 1, 19), "Sensitivity = 88.0 ");
    EXPECT_EQ(run.text("again", 21, 55, 75), "0Db Reference = 100Db");
    EXPECT_EQ(run.text("again", 23, 65, 75), "Done  Ready");
}

TEST(MaximumOutput, TheFlatPartLiesAsFarAboveTheReferenceAsTheLimitDoes) {
    struct Case {
        const char* sensitivity;
        const char* reference;
        int flatRow; // -1: not drawn
    };
    for (const Case c : {Case{"85", "100", 40}, Case{"89", "100", 0},
                         // Above +9 dB: the flat part is not drawn.
                         Case{"89.01", "100", -1}, Case{"89.5", "100", -1},
                         // A limit on a multiple of 10 lies on the 0 dB line.
                         Case{"90", "110", 90}}) {
        const auto run = runDesigns(maxOutputScript("5", "12", "100", c.sensitivity));
        const DesignState& d = run.state;
        EXPECT_EQ(run.text("done", 21, 71, 75), std::string(c.reference) + "Db") << c.sensitivity;
        const Page& done = run.run.snap("done");
        const Page& frame = run.run.snap("frame");
        // Columns 600..719 are all on the flat part.
        for (const auto& p : addedPoints(done, frame)) {
            if (p.first >= 600) {
                EXPECT_EQ(p.second, c.flatRow) << c.sensitivity;
            }
        }
        for (int x = 600; x <= 719 && c.flatRow >= 0; ++x) {
            EXPECT_TRUE(done.pixel(x, c.flatRow)) << c.sensitivity << " " << x;
        }
        EXPECT_TRUE(differences(done, expectedScreen(frame, d)).empty()) << c.sensitivity;
    }
}

TEST(MaximumOutput, TheCurveEndsWhereTheRiseLeavesTheGraph) {
    // Limit 109.5 dB, reference 100: the last drawn column is the last one at +9 dB or less.
    const auto run = runDesigns(maxOutputScript("5", "12", "100", "89.5"));
    const auto points = addedPoints(run.run.snap("done"), run.run.snap("frame"));
    ASSERT_FALSE(points.empty());
    int last = 0;
    for (const auto& p : points) last = std::max(last, p.first);
    EXPECT_LE(levelAtColumn(run.state, last), 9.0);
    EXPECT_GT(levelAtColumn(run.state, last + 1), 9.0);
}

TEST(MaximumOutput, ANegativeLimitIsTruncatedTowardZero) {
    const auto run = runDesigns(maxOutputScript("5", "12", "1", "-12.5"));
    EXPECT_EQ(run.state.thermalLimit, -12.5f);
    EXPECT_EQ(run.state.referenceLevel, -10.0f);
    EXPECT_EQ(run.text("done", 21, 71, 75), "-10Db");
}

TEST(MaximumOutput, EntriesWithoutARealLevelStillEndTheRun) {
    struct Case {
        const char *name, *xmax, *diameter, *power, *sensitivity;
        const char* reference;
        bool curve;
    };
    for (const Case c : {
             // No thermal limit for a negative rating: nothing to draw against.
             Case{"negative power", "5", "12", "-100", "88", "%NaNDb", false},
             // No excursion-limited level for a negative excursion.
             Case{"negative xmax", "-5", "12", "100", "88", "100Db", false},
             Case{"negative diameter", "5", "-12", "100", "88", "100Db", true},
             Case{"huge values", "1E30", "1E30", "1E30", "1E30", "%", false},
             Case{"tiny values", "1E-30", "1E-30", "1E-30", "1E-30", "%-300Db", false},
             Case{"huge sensitivity", "5", "12", "100", "-1E30", "%", false},
         }) {
        const auto run = runDesigns(maxOutputScript(c.xmax, c.diameter, c.power, c.sensitivity));
        EXPECT_EQ(run.run.status, 0) << c.name;
        EXPECT_EQ(run.handlersEnded, 1) << c.name;
        EXPECT_EQ(run.text("done", 23, 65, 75), "Done  Ready") << c.name;
        const std::string reference = c.reference;
        EXPECT_EQ(run.textAt("done", 21, 71, reference), reference) << c.name;
        const Page& done = run.run.snap("done");
        const Page& frame = run.run.snap("frame");
        EXPECT_EQ(!addedPoints(done, frame).empty(), c.curve) << c.name;
        EXPECT_TRUE(differences(done, expectedScreen(frame, run.state)).empty()) << c.name;
    }
}

} // namespace
} // namespace tsbox
