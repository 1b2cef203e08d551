// The sealed design through whole runs: results, the volume that must be typed, the curve pixel
// for pixel, and entries for which the formulas have no real value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/responses.h"
#include "tests/support/design_runs.h"

namespace tsbox {
namespace {

using test_support::differences;
using test_support::runDesigns;
using test_support::sweepColumns;
using test_support::withCurve;

// The closure owns a copy of the state and is mutable because sealedResponseLevel writes its
// scratch fields there; the state passed in stays as the design left it.
std::function<float(float)> sealedLevel(DesignState state) {
    return [state](float f) mutable { return sealedResponseLevel(state, f); };
}

// The keys go out in prompt order, not parameter order: Vas, Qts, Fs, volume, then an empty line
// for the default accuracy. A volume of 0 does not fit this script: the prompt would return and
// take the line meant for the accuracy.
std::string sealedScript(const std::string& vas, const std::string& vb, const std::string& qts,
                         const std::string& fs) {
    return "!snap frame\n<F2>\n" + test_support::entryKeys({vas, qts, fs, vb, ""}) + "!snap done\n";
}

TEST(SealedDesign, ResultsBesideTheEntries) {
    struct Case {
        const char *vas, *vb, *qts, *fs;
        const char *cutOff, *qtc, *fcb;
    };
    // The first case by hand: Vas/Vb is 2, so Fcb is sqrt(3) x 30 = 51.96 and Qtc is sqrt(3) x 0.4
    // = 0.693; then u = 0.083 and w = 2.002 put the cut-off at 1.021 x 51.96 = 53.06.
    for (const Case c : {Case{"2", "1", ".4", "30", "53.06", "0.693", "51.96"},
                         // Qtc of 1/sqrt(2): the cut-off is the resonance.
                         Case{"2", "2", ".5", "40", "56.57", "0.707", "56.57"},
                         Case{"2", "1", "1.5", "30", "34.35", "2.598", "51.96"}}) {
        const auto run = runDesigns(sealedScript(c.vas, c.vb, c.qts, c.fs));
        const std::string label = std::string(c.vas) + " " + c.vb + " " + c.qts + " " + c.fs;
        EXPECT_EQ(run.text("done", 20, 53, 80),
                  std::string("3-db down point = ") + c.cutOff + "hz   ")
            << label;
        EXPECT_EQ(run.text("done", 21, 65, 80), std::string("Qtc = ") + c.qtc + "     ") << label;
        EXPECT_EQ(run.text("done", 22, 65, 80), std::string("Fcb = ") + c.fcb + "hz   ") << label;
        EXPECT_EQ(run.text("done", 23, 1, 19), std::string("Vb (volume) CU FT=") + c.vb) << label;
        EXPECT_EQ(run.text("done", 23, 65, 75), "Done  Ready") << label;
    }
}

TEST(SealedDesign, TheCutOffIsWhereTheCurveIsThreeDbDown) {
    // Qtc is sqrt(3) times Qts here, so .2 and .4 stay below 0.707 and the others exceed it: the
    // cut-off is tried on both sides of the resonance.
    for (const char* qts : {".2", ".4", ".5", ".9", "1.5", "3"}) {
        const auto run = runDesigns(sealedScript("2", "1", qts, "30"));
        DesignState d = run.state;
        // The formula for `f3` solves gain squared = 1/2 for the squared frequency ratio, and 20 x
        // log10(1/sqrt(2)) is -3.0103.
        EXPECT_NEAR(sealedResponseLevel(d, d.f3), -3.0103, 1e-4) << qts;
        // At the resonance the level is the system Q in decibels.
        EXPECT_NEAR(sealedResponseLevel(d, d.fcb), 20 * std::log10(d.qtc), 1e-4) << qts;
        EXPECT_EQ(d.f3<d.fcb, d.qtc> 1 / std::sqrt(2.0f)) << qts;
    }
}

TEST(SealedDesign, CurveOfTheWorkedBox) {
    const auto run = runDesigns(sealedScript("2", "1", ".4", "30"));
    DesignState d = run.state;
    const Page& frame = run.run.snap("frame");
    const Page& done = run.run.snap("done");
    EXPECT_TRUE(differences(done, frame, 40, 169).empty());
    struct Point {
        int x;
        double level;
        int y;
    };
    // Ten rows make a decibel, 0 dB is row 90 and the fraction is dropped: -14.98 dB gives 90 +
    // 149.8 = 239.8, so row 239.
    for (const Point p : {Point{170, -14.98, 239}, Point{266, -6.01, 150}, Point{379, -0.84, 98}}) {
        const float level =
            sealedResponseLevel(d, frequencyAtColumn(static_cast<std::int16_t>(p.x)));
        EXPECT_NEAR(level, p.level, 0.005) << p.x;
        EXPECT_EQ(rowForLevel(level), p.y) << p.x;
        EXPECT_TRUE(done.pixel(p.x, p.y)) << p.x;
    }
    // The frame's grid dots and octave points sit on even rows, so this point comes from the
    // curve.
    EXPECT_FALSE(frame.pixel(170, 239));
    EXPECT_NEAR(frequencyAtColumn(170), 22.2, 0.05);
    EXPECT_TRUE(differences(done, withCurve(frame, sweepColumns(1), sealedLevel(d))).empty());
}

TEST(SealedDesign, AVolumeOfZeroIsAskedAgain) {
    const auto run = runDesigns("<F2>\n2<Enter>\n.4<Enter>\n30<Enter>\n0<Enter>\n!snap zero\n"
                                "<Enter>\n!snap empty\n1<Enter>\n!snap typed\n");
    for (const char* snap : {"zero", "empty"}) {
        // The loop reprints the prompt over itself without clearing the row, so the 0 typed first
        // still stands there after the empty line.
        EXPECT_EQ(run.text(snap, 23, 1, 19), "Vb (volume) CU FT=0") << snap;
        // A blank row 24 shows that the accuracy has not been asked for yet, so the volume loop is
        // still running.
        EXPECT_EQ(run.row(snap, 24), std::string(80, ' ')) << snap;
    }
    EXPECT_EQ(run.text("typed", 23, 1, 19), "Vb (volume) CU FT=1");
    EXPECT_EQ(run.text("typed", 24, 1, 39), "Accuracy of graph (0-20) 20 is default ");
}

TEST(SealedDesign, EntriesWithoutARealResultStillEndTheDesign) {
    struct Case {
        const char *name, *vas, *vb, *qts, *fs;
        const char *cutOff, *qtc, *fcb;
    };
    // With vb = -vas, `fcb` and `qtc` are 0, so 1/Qtc squared is infinite and infinity x 0 makes
    // the cut-off NaN. In the tiny case Qtc and Fcb are both 1E-30, and the cut-off is 1E30 x
    // 1E-30 = 1.
    for (const Case c : {
             // 1 + Vas/Vb is 0: a resonance and Q of 0, no cut-off.
             Case{"vb = -vas", "2", "-2", ".4", "30", "%NaNhz", "0.000", " 0.00hz"},
             // 1 + Vas/Vb negative: no real resonance.
             Case{"negative volume", "2", "-1", ".4", "30", "%NaNhz", "%NaN", "%NaNhz"},
             // A negative Q gives a negative system Q and the same curve as the positive one.
             Case{"negative qts", "2", "1", "-.4", "30", "53.06hz", "-.693", "51.96hz"},
             Case{"tiny volume", "2", "1E-30", ".4", "30", "%", "%", "%"},
             Case{"huge values", "1E30", "1E-30", "1E30", "1E30", "%", "%", "%"},
             Case{"tiny values", "1E-30", "1E30", "1E-30", "1E-30", " 1.00hz", "0.000", " 0.00hz"},
         }) {
        const auto run = runDesigns(sealedScript(c.vas, c.vb, c.qts, c.fs));
        EXPECT_EQ(run.run.status, 0) << c.name;
        EXPECT_EQ(run.handlersEnded, 1) << c.name;
        EXPECT_EQ(run.text("done", 23, 65, 75), "Done  Ready") << c.name;
        const std::string cutOff = c.cutOff, qtc = c.qtc, fcb = c.fcb;
        EXPECT_EQ(run.textAt("done", 20, 71, cutOff), cutOff) << c.name;
        EXPECT_EQ(run.textAt("done", 21, 71, qtc), qtc) << c.name;
        EXPECT_EQ(run.textAt("done", 22, 71, fcb), fcb) << c.name;
        const DesignState& d = run.state;
        // The expected curve uses the state the run left, so this checks which points are drawn,
        // not the formulas; for a level that is not finite it expects none.
        EXPECT_TRUE(differences(run.run.snap("done"),
                                withCurve(run.run.snap("frame"), sweepColumns(1), sealedLevel(d)))
                        .empty())
            << c.name;
    }
}

} // namespace
} // namespace tsbox
