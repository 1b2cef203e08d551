// The box calculator (F6) through whole runs: the volume line, the proportioned box, the third
// dimension from two given ones, the re-ask after a second dimension of 0, the continuation keys
// that act and those that are ignored, and a volume with no real cube root.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/prompt_area.h"
#include "tests/support/script_harness.h"

namespace tsbox {
namespace {

using test_support::runScript;
using test_support::ScriptRun;

const std::string kPrompt = "         Hit 'D' To Calculate Again, Return To Go To Main Menu";
using test_support::kBlankRow;

// One calculation: the volume, then the dimension entries, each completed with Enter.
std::string box(const std::string& volume, const std::string& dimensions = "<Enter>\n") {
    return "<F6>\n" + test_support::entryKeys({volume}) + dimensions;
}

using test_support::expectPromptAreaLeftBlank;

TEST(BoxDimensions, VolumeLine) {
    struct Case {
        const char* before; // keys of earlier calculations
        const char* volume;
        const char* line;
    };
    for (const Case c : {
             Case{"", "1", "Volume=1 Cu Ft= 1.00 Cu Ft= 1728.00 Cu Inches"},
             // A kept volume is shown once, by the entry's echo; a typed 0 stays in front of it.
             Case{"<F6>\n1<Enter>\n<Enter>\n<Enter>\n", "",
                  "Volume= 1.00 Cu Ft= 1728.00 Cu Inches"},
             Case{"<F6>\n1<Enter>\n<Enter>\n<Enter>\n", "0",
                  "Volume=0 1.00 Cu Ft= 1728.00 Cu Inches"},
             // Nothing stored yet: the calculation goes on with 0.
             Case{"", "", "Volume= 0.00 Cu Ft=    0.00 Cu Inches"},
             Case{"", "-2", "Volume=-2 Cu Ft=-2.00 Cu Ft=-3456.00 Cu Inches"},
             // Overflow forms of both fields.
             Case{"", "60", "Volume=60 Cu Ft=60.00 Cu Ft=%103680.00 Cu Inches"},
             Case{"", "100", "Volume=100 Cu Ft=%100.00 Cu Ft=%172800.00 Cu Inches"},
             Case{"", "1E6", "Volume=1E6 Cu Ft=% 1.00E+06 Cu Ft=% 1728.00E+06 Cu Inches"},
         }) {
        const std::string label = std::string(c.before) + "|" + c.volume;
        const auto run = runScript(std::string(c.before) + box(c.volume, "") + "!snap s\n");
        EXPECT_EQ(run.row("s", 20), test_support::paddedRow(c.line)) << label;
        // The first dimension is asked on the next row.
        EXPECT_EQ(run.row("s", 21), test_support::paddedRow("1st Dimension ")) << label;
        EXPECT_EQ(run.snap("s").cursorRow, 21) << label;
        EXPECT_EQ(run.snap("s").cursorColumn, 15) << label;
    }
}

TEST(BoxDimensions, ProportionedBox) {
    struct Case {
        const char* volume;
        const char* first; // typed at the first dimension: empty or 0
        const char *row21, *row22, *row23;
    };
    for (const Case c : {
             // 1900 cubic inches to the cubic foot: the cube root of 1900 is 12.386.
             Case{"1", "", "1st Dimension   7.68", "2nd Dimension  12.39", "3rd Dimension  20.06"},
             Case{"1", "0", "1st Dimension 0  7.68", "2nd Dimension  12.39",
                  "3rd Dimension  20.06"},
             Case{"100", "", "1st Dimension  35.64", "2nd Dimension  57.49",
                  "3rd Dimension  93.13"},
             Case{"", "", "1st Dimension   0.00", "2nd Dimension   0.00", "3rd Dimension   0.00"},
         }) {
        const std::string label = std::string(c.volume) + "|" + c.first;
        const auto run = runScript(box(c.volume, test_support::entryKeys({c.first})) + "!snap s\n");
        EXPECT_EQ(run.row("s", 21), test_support::paddedRow(c.row21)) << label;
        EXPECT_EQ(run.row("s", 22), test_support::paddedRow(c.row22)) << label;
        EXPECT_EQ(run.row("s", 23), test_support::paddedRow(c.row23)) << label;
        EXPECT_EQ(run.row("s", 24), test_support::paddedRow(kPrompt)) << label;
    }
}

TEST(BoxDimensions, ThirdDimensionFromTwoGivenOnes) {
    struct Case {
        const char *volume, *first, *second;
        const char* row23;
    };
    for (const Case c : {
             Case{"1", "10", "12", "3rd Dimension 17.42"},
             Case{"1", "12", "10", "3rd Dimension 17.42"},
             Case{"1", "2", "3", "3rd Dimension %348.33"},
             Case{"-1", "10", "12", "3rd Dimension %-17.42"},
         }) {
        const std::string label = std::string(c.volume) + " " + c.first + " " + c.second;
        const auto run =
            runScript(box(c.volume, test_support::entryKeys({c.first, c.second})) + "!snap s\n");
        EXPECT_EQ(run.row("s", 21),
                  test_support::paddedRow(std::string("1st Dimension ") + c.first))
            << label;
        EXPECT_EQ(run.row("s", 22),
                  test_support::paddedRow(std::string("2nd Dimension ") + c.second))
            << label;
        EXPECT_EQ(run.row("s", 23), test_support::paddedRow(c.row23)) << label;
        // The prompt does not fit beside the result and starts at row 24, column 1.
        EXPECT_EQ(run.row("s", 24), test_support::paddedRow(kPrompt)) << label;
    }
}

TEST(BoxDimensions, SecondDimensionOfZeroAsksForBothAgain) {
    const auto run =
        runScript(box("1", "10<Enter>\n0<Enter>\n") + "!snap first\n123<Enter>\n!snap second\n" +
                  "10<Enter>\n!snap done\n");
    // The prompt is written again over row 21; what stood there stays until typed over.
    EXPECT_EQ(run.row("first", 21), test_support::paddedRow("1st Dimension 10"));
    EXPECT_EQ(run.snap("first").cursorRow, 21);
    EXPECT_EQ(run.snap("first").cursorColumn, 15);
    EXPECT_EQ(run.row("second", 21), test_support::paddedRow("1st Dimension 123"));
    EXPECT_EQ(run.snap("second").cursorRow, 22);
    EXPECT_EQ(run.snap("second").cursorColumn, 15);
    EXPECT_EQ(run.row("done", 22), test_support::paddedRow("2nd Dimension 10"));
    EXPECT_EQ(run.row("done", 23), test_support::paddedRow("3rd Dimension  1.70"));
    EXPECT_EQ(run.row("done", 24), test_support::paddedRow(kPrompt));
}

TEST(BoxDimensions, OtherKeysAreIgnoredAtTheContinuationPrompt) {
    for (const char* restartKey : {"D", "d"}) {
        const auto run = runScript(box("1") + "!snap shown\nx<Left><Up><Esc><F11><Space>q\n" +
                                   "!snap ignored\n" + restartKey + "\n!snap restarted\n" +
                                   "<Enter>\n<Enter>\n!snap again\n<Enter>\n!snap left\n");
        for (int r = 20; r <= 24; ++r) {
            EXPECT_EQ(run.row("ignored", r), run.row("shown", r)) << restartKey << " row " << r;
        }
        EXPECT_EQ(run.row("ignored", 24), test_support::paddedRow(kPrompt)) << restartKey;
        EXPECT_EQ(run.row("restarted", 20), test_support::paddedRow("Volume=")) << restartKey;
        for (int r = 21; r <= 24; ++r) {
            EXPECT_EQ(run.row("restarted", r), kBlankRow) << restartKey << " row " << r;
        }
        EXPECT_EQ(run.row("again", 20),
                  test_support::paddedRow("Volume= 1.00 Cu Ft= 1728.00 Cu Inches"))
            << restartKey;
        EXPECT_EQ(run.row("again", 23), test_support::paddedRow("3rd Dimension  20.06"))
            << restartKey;
        expectPromptAreaLeftBlank(run, "left");
    }
}

TEST(BoxDimensions, F1AtTheContinuationPromptStartsTheVentedDesign) {
    const auto run = runScript(box("1") + "<F1>\n!snap vas\n");
    EXPECT_EQ(run.text("vas", 20, 1, 28), "Vas (mechanical compliance) ");
    for (int r = 21; r <= 24; ++r) EXPECT_EQ(run.row("vas", r), kBlankRow) << r;
}

TEST(BoxDimensions, VolumeIsSharedWithThePortCalculator) {
    const auto run = runScript("<F5>\n2.5<Enter>\n35<Enter>\n4<Enter>\n0<Enter>\n<Enter>\n" +
                               box("") + "!snap fromPort\n<Enter>\n" + box("3") +
                               "<Enter>\n<F5>\n<Enter>\n!snap toPort\n");
    EXPECT_EQ(run.row("fromPort", 20),
              test_support::paddedRow("Volume= 2.50 Cu Ft= 4320.00 Cu Inches"));
    EXPECT_EQ(run.text("toPort", 20, 1, 18), "Volume= 3.00 Cu Ft");
}

// A negative volume has no real cube root: the proportioned dimensions print as "%NaN", and
// the calculator still reaches its prompt, where D, d and Return work.
TEST(BoxDimensions, NegativeVolumeHasNoProportionedBox) {
    for (const char* restartKey : {"D", "d"}) {
        const auto run = runScript(box("-1") + "!snap undefined\n" + restartKey +
                                   "\n1<Enter>\n<Enter>\n!snap next\n<Enter>\n!snap left\n");
        EXPECT_EQ(run.row("undefined", 21), test_support::paddedRow("1st Dimension %NaN"))
            << restartKey;
        EXPECT_EQ(run.row("undefined", 22), test_support::paddedRow("2nd Dimension %NaN"))
            << restartKey;
        EXPECT_EQ(run.row("undefined", 23), test_support::paddedRow("3rd Dimension %NaN"))
            << restartKey;
        EXPECT_EQ(run.row("undefined", 24), test_support::paddedRow(kPrompt)) << restartKey;
        EXPECT_EQ(run.row("next", 21), test_support::paddedRow("1st Dimension   7.68"))
            << restartKey;
        expectPromptAreaLeftBlank(run, "left");
    }
}

} // namespace
} // namespace tsbox
