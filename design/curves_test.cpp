// What the box designs' curves share: the accuracy that sets the column step, the levels at the
// edges of the graph, and curves of successive designs staying on the graph together.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

TEST(DesignCurves, TheAccuracySetsTheColumnsOfTheSweep) {
    struct Case {
        const char* accuracy;
        const char* shown; // row 24 from column 40
        std::vector<int> columns;
    };
    for (const Case& c : {Case{"", " 20 ", sweepColumns(1)}, Case{"0", "0 20 ", sweepColumns(1)},
                          Case{"20", "20 ", sweepColumns(1)}, Case{"1", "1  ", sweepColumns(20)},
                          Case{"2", "2  ", sweepColumns(19)},
                          // A step of 0 is taken as 1; a negative step draws nothing.
                          Case{"21", "21 ", sweepColumns(1)}, Case{"22", "22 ", {}}}) {
        const auto run =
            runDesigns(std::string("!snap frame\n<F2>\n2<Enter>\n.4<Enter>\n30<Enter>\n"
                                   "1<Enter>\n") +
                       c.accuracy + "<Enter>\n!snap done\n");
        const std::string shown = c.shown;
        EXPECT_EQ(run.textAt("done", 24, 40, shown), shown) << c.accuracy;
        DesignState d = run.state;
        const Page expected = withCurve(run.run.snap("frame"), c.columns,
                                        [&d](float f) { return sealedResponseLevel(d, f); });
        EXPECT_TRUE(differences(run.run.snap("done"), expected).empty()) << c.accuracy;
        EXPECT_EQ(run.text("done", 23, 65, 75), "Done  Ready") << c.accuracy;
    }
    EXPECT_EQ(sweepColumns(20).size(), 35u);
    EXPECT_EQ(sweepColumns(19).size(), 36u);
    EXPECT_EQ(sweepColumns(19).back(), 705);
}

TEST(DesignCurves, AnAccuracyShortenedToEndInColumn80IsRefusedAsItsStraightFormIs) {
    // Row 24 is full after the prompt and a text that ends in column 80; one character more ran
    // onto a new row and scrolled once. Taken back, the text is refused exactly as the same text
    // typed straight: "Redo from start" right under it and the graph two rows up, not three.
    const std::string prompt = "Accuracy of graph (0-20) 20 is default ";
    std::string text(41, ' ');
    text.front() = 'x';
    text.back() = '2';
    const std::string start = "!snap frame\n<F2>\n2<Enter>\n.4<Enter>\n30<Enter>\n1<Enter>\n";
    const auto straight = runDesigns(start + text + "<Enter>\n!snap refused\n");
    EXPECT_EQ(straight.row("refused", 22), prompt + text);
    EXPECT_EQ(straight.row("refused", 23), test_support::paddedRow("Redo from start"));
    EXPECT_EQ(straight.row("refused", 24), test_support::paddedRow(prompt));
    EXPECT_EQ(straight.row("refused", 17), straight.row("frame", 19));
    for (const char* edit : {"3<BS>", "3<Left><Del>", "3<Left><Ctrl+End>", "3<BS><Home><End>"}) {
        const auto run =
            runDesigns(start + text + edit + "<Enter>\n!snap refused\n<Enter>\n!snap done\n");
        for (int r = 1; r <= 25; ++r) {
            EXPECT_EQ(run.row("refused", r), straight.row("refused", r)) << edit << " row " << r;
        }
        EXPECT_TRUE(differences(run.run.snap("refused"), straight.run.snap("refused")).empty())
            << edit;
        EXPECT_EQ(run.row("done", 24), test_support::paddedRow(prompt + " 20")) << edit;
        EXPECT_EQ(run.text("done", 23, 65, 75), "Done  Ready") << edit;
    }
}

TEST(DesignCurves, LevelsFromMinus15ToPlus9DbAreDrawn) {
    struct Case {
        float level;
        int row; // -1: not drawn
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case c : {Case{9.0f, 0}, Case{9.01f, -1}, Case{-15.0f, 240}, Case{-15.01f, -1},
                         Case{std::nanf(""), -1}, Case{inf, -1}, Case{-inf, -1}}) {
        HandlerTable table = functionKeyTable();
        table[0] = [level = c.level](Session& s) {
            s.state.plotStep = 1;
            plotResponse(s, s.state, s.console, [level](float) { return level; });
            backToMainLoop();
        };
        const auto run = test_support::runScript("!snap frame\n<F1>\n!snap done\n", &table);
        const auto points = addedPoints(run.snap("done"), run.snap("frame"));
        EXPECT_EQ(points.empty(), c.row < 0) << c.level;
        for (const auto& p : points) EXPECT_EQ(p.second, c.row) << c.level;
    }
}

TEST(DesignCurves, CurvesOfSuccessiveDesignsAccumulate) {
    const auto run = runDesigns("!snap frame\n<F1>\n2<Enter>\n.4<Enter>\n30<Enter>\n<Enter>\n"
                                "<Enter>\n<Enter>\n!snap vented\n<F2>\n<Enter>\n<Enter>\n<Enter>\n"
                                "1<Enter>\n<Enter>\n!snap sealed\n<F4>\n5<Enter>\n12<Enter>\n"
                                "100<Enter>\n88<Enter>\n!snap output\n");
    const auto vented = addedPoints(run.run.snap("vented"), run.run.snap("frame"));
    const auto sealed = addedPoints(run.run.snap("sealed"), run.run.snap("vented"));
    const auto output = addedPoints(run.run.snap("output"), run.run.snap("sealed"));
    EXPECT_FALSE(vented.empty());
    EXPECT_FALSE(sealed.empty());
    EXPECT_FALSE(output.empty());
    for (const auto& p : vented) EXPECT_TRUE(run.run.snap("output").pixel(p.first, p.second));
    for (const auto& p : sealed) EXPECT_TRUE(run.run.snap("output").pixel(p.first, p.second));
}

} // namespace
} // namespace tsbox
