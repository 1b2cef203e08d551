// The port calculator (F5) through whole runs: the result sentence, the volume and tuning it
// keeps and takes over from the vented design, its continuation keys, a result line too long
// for its row, and entries for which the length has no finite value.
#include <gtest/gtest.h>

#include <string>

#include "core/program.h"
#include "core/session.h"
#include "tests/support/prompt_area.h"
#include "tests/support/script_harness.h"

namespace tsbox {
namespace {

using test_support::runScript;
using test_support::ScriptRun;

const std::string kPrompt = "          Hit 'D' To Calculate Again, Return To Go To Main Menu";
using test_support::kBlankRow;

// The four entries of one calculation, each completed with Enter.
std::string entries(const std::string& volume, const std::string& frequency,
                    const std::string& height, const std::string& width) {
    return test_support::entryKeys({volume, frequency, height, width});
}

std::string port(const std::string& volume, const std::string& frequency, const std::string& height,
                 const std::string& width) {
    return "<F5>\n" + entries(volume, frequency, height, width);
}

using test_support::expectPromptAreaLeftBlank;

// A run in which the state is kept each time the port calculator goes back to the main loop.
test_support::RecordedRun runRecordingPort(const std::string& script) {
    return test_support::runRecording(script, {5});
}

TEST(PortDimensions, ResultSentence) {
    struct Case {
        const char *volume, *frequency, *height, *width;
        const char* result;
    };
    for (const Case c : {
             Case{"2", "30", "4", "0", "Port Is A 4 Inch Tube,16.20 Inches Long"},
             Case{"2.5", "35", "4", "0", "Port Is A 4 Inch Tube, 8.31 Inches Long"},
             Case{"2", "30", "3", "4",
                  "Port Dimensions are, 3 Inches High, 4 Inches Wide And 15.41 Inches Long"},
             // The area is too large for the tuning: the length comes out negative.
             Case{"10", "60", "10", "10",
                  "Port Dimensions are, 10 Inches High, 10 Inches Wide And -0.68 Inches Long"},
             Case{"2", "30", "0", "5",
                  "Port Dimensions are, 0 Inches High, 5 Inches Wide And  0.00 Inches Long"},
             Case{"2", "30", "0", "0", "Port Is A 0 Inch Tube, 0.00 Inches Long"},
             Case{"2", "30", ".5", "2",
                  "Port Dimensions are, .5 Inches High, 2 Inches Wide And  0.69 Inches Long"},
             Case{"10", "60", ".5", "0", "Port Is A .5 Inch Tube,-0.35 Inches Long"},
             // Both negative: a positive area, and the free format's sign position shows "-".
             Case{"2", "30", "-2", "-3",
                  "Port Dimensions are,-2 Inches High,-3 Inches Wide And  7.11 Inches Long"},
         }) {
        const std::string label =
            std::string(c.volume) + " " + c.frequency + " " + c.height + " " + c.width;
        const auto run = runScript(port(c.volume, c.frequency, c.height, c.width) + "!snap s\n");
        EXPECT_EQ(run.row("s", 23), test_support::paddedRow(c.result)) << label;
        EXPECT_EQ(run.row("s", 24), test_support::paddedRow(kPrompt)) << label;
    }
}

TEST(PortDimensions, EntriesStandOnTheirRows) {
    const auto run = runScript(port("2", "30", "3", "4") + "!snap s\n");
    EXPECT_EQ(run.row("s", 20),
              test_support::paddedRow("Volume=2 Cu Ft               Frequency=30 Hz"));
    EXPECT_EQ(run.row("s", 21), test_support::paddedRow("Port Height=3"));
    EXPECT_EQ(run.row("s", 22), test_support::paddedRow("Port Width=4"));
    EXPECT_EQ(run.snap("s").cursorRow, 24);
    EXPECT_EQ(run.snap("s").cursorColumn, 64);
}

TEST(PortDimensions, AHeightShortenedToEndInColumn80LeavesNoBlankRow) {
    // "Port Height=" and a text that ends in column 80, typed straight or with one character
    // more taken back: either way "Port Width=" stands on the next row and nothing scrolls.
    std::string height(68, ' ');
    height.front() = '0';
    height.back() = '4';
    for (const char* edit :
         {"", "3<BS>", "3<Left><Del>", "3<Left><Ctrl+End>", "3<BS><Home><End>", "34<BS><BS>"}) {
        const auto run = runScript("!snap frame\n<F5>\n2<Enter>\n30<Enter>\n" + height + edit +
                                   "<Enter>\n!snap height\n0<Enter>\n!snap done\n");
        EXPECT_EQ(run.row("height", 21), "Port Height=" + height) << edit;
        EXPECT_EQ(run.row("height", 22), test_support::paddedRow("Port Width=")) << edit;
        EXPECT_EQ(run.row("height", 23), kBlankRow) << edit;
        EXPECT_EQ(run.row("done", 22), test_support::paddedRow("Port Width=0")) << edit;
        EXPECT_EQ(run.row("done", 23),
                  test_support::paddedRow("Port Is A 4 Inch Tube,16.20 Inches Long"))
            << edit;
        EXPECT_EQ(run.row("done", 24), test_support::paddedRow(kPrompt)) << edit;
        EXPECT_EQ(run.row("done", 19), run.row("frame", 19)) << edit;
    }
}

TEST(PortDimensions, StoredQuantitiesOfTheWorkedTube) {
    auto rec = runRecordingPort(port("2", "30", "4", "0") + "<Enter>\n");
    EXPECT_EQ(rec.state.roundPort, 1);
    EXPECT_FLOAT_EQ(rec.state.vb, 2.0f);
    EXPECT_FLOAT_EQ(rec.state.fb, 30.0f);
    // 3.1415 for pi, not a closer value; the scratch factor is (30 / 2177)^2 x 2 x 1728.
    EXPECT_NEAR(rec.state.portArea, 12.566, 1e-5);
    EXPECT_NEAR(rec.state.portFactor(), 0.656295, 1e-6);
    EXPECT_NEAR(rec.state.portLength, 16.2046, 1e-4);
}

TEST(PortDimensions, KeptVolumeAndTuningAreOfferedToTheNextRun) {
    const auto run =
        runScript(port("2.5", "35", "4", "0") + "<Enter>\n" + port("", "", "4", "0") +
                  "!snap empty\n<Enter>\n" + port("0", "0", "4", "0") + "!snap zero\n");
    EXPECT_EQ(run.row("empty", 20),
              test_support::paddedRow("Volume= 2.50 Cu Ft           Frequency=35.0 Hz"));
    EXPECT_EQ(run.row("empty", 23),
              test_support::paddedRow("Port Is A 4 Inch Tube, 8.31 Inches Long"));
    // A typed 0 stays in front of the value shown.
    EXPECT_EQ(run.row("zero", 20),
              test_support::paddedRow("Volume=0 2.50 Cu Ft          Frequency=035.0 Hz"));
    EXPECT_EQ(run.row("zero", 23),
              test_support::paddedRow("Port Is A 4 Inch Tube, 8.31 Inches Long"));
}

TEST(PortDimensions, VentedDesignHandsOverItsVolumeAndTuning) {
    const auto run = runScript("<F1>\n2<Enter>\n.4<Enter>\n30<Enter>\n<Enter>\n<Enter>\n<Enter>\n" +
                               port("", "", "4", "0") + "!snap s\n");
    EXPECT_EQ(run.row("s", 20),
              test_support::paddedRow("Volume= 2.16 Cu Ft           Frequency=29.3 Hz"));
}

TEST(PortDimensions, AnyKeyButDLeavesAsReturnDoes) {
    for (const char* key : {"<Enter>", "x", "<Left>", "<Esc>", "<Space>"}) {
        const auto run = runScript(port("2", "30", "4", "0") + key + "\n!snap left\n");
        expectPromptAreaLeftBlank(run, "left", key);
    }
}

TEST(PortDimensions, DAndDRestartWithAClearedPromptArea) {
    for (const char* key : {"d", "D"}) {
        // A tube first, then a rectangle: the second result is not taken for a tube.
        const auto run =
            runScript(port("2", "30", "4", "0") + key + "\n!snap restarted\n" +
                      entries("", "", "3", "4") + "!snap again\n<Enter>\n" + "!snap left\n");
        EXPECT_EQ(run.row("restarted", 20), test_support::paddedRow("Volume=")) << key;
        for (int r = 21; r <= 24; ++r) EXPECT_EQ(run.row("restarted", r), kBlankRow) << key;
        EXPECT_EQ(run.row("again", 20),
                  test_support::paddedRow("Volume= 2.00 Cu Ft           Frequency=30.0 Hz"))
            << key;
        EXPECT_EQ(run.row("again", 23),
                  test_support::paddedRow(
                      "Port Dimensions are, 3 Inches High, 4 Inches Wide And 15.41 Inches Long"))
            << key;
        expectPromptAreaLeftBlank(run, "left");
    }
}

TEST(PortDimensions, F1AtTheContinuationPromptStartsTheVentedDesign) {
    const auto run = runScript(port("2", "30", "4", "0") +
                               "<F1>\n!snap vas\n2<Enter>\n.4<Enter>\n30<Enter>\n<Enter>\n"
                               "<Enter>\n<Enter>\n!snap done\n");
    EXPECT_EQ(run.text("vas", 20, 1, 28), "Vas (mechanical compliance) ");
    for (int r = 21; r <= 24; ++r) EXPECT_EQ(run.row("vas", r), kBlankRow) << r;
    EXPECT_EQ(run.text("done", 23, 65, 75), "Done  Ready");
    EXPECT_EQ(run.row("done", 24).find("Hit 'D'"), std::string::npos);
}

TEST(PortDimensions, ResultLongerThanARowContinuesBelowAndScrolls) {
    const auto run = runScript("!snap frame\n" + port("2", "30", "1.234567E-20", "7654321") +
                               "!snap long\n<Enter>\n!snap left\n");
    // The last item does not fit on row 23 and goes to row 24; its line end scrolls rows 1..24
    // up by one, so every entry row has moved up and the prompt is printed on row 24.
    EXPECT_EQ(run.row("long", 19),
              test_support::paddedRow("Volume=2 Cu Ft               Frequency=30 Hz"));
    EXPECT_EQ(run.row("long", 20), test_support::paddedRow("Port Height=1.234567E-20"));
    EXPECT_EQ(run.row("long", 21), test_support::paddedRow("Port Width=7654321"));
    EXPECT_EQ(run.row("long", 22),
              test_support::paddedRow(
                  "Port Dimensions are, 1.234567E-20 Inches High, 7654321 Inches Wide And "
                  "-0.00"));
    EXPECT_EQ(run.row("long", 23), test_support::paddedRow(" Inches Long"));
    EXPECT_EQ(run.row("long", 24), test_support::paddedRow(kPrompt));
    for (int r = 1; r <= 18; ++r) EXPECT_EQ(run.row("long", r), run.row("frame", r + 1)) << r;
    EXPECT_EQ(run.row("long", 25), run.row("frame", 25));
    const Page& frame = run.snap("frame");
    const Page& scrolled = run.snap("long");
    for (int y = 0; y < 18 * Page::kCellHeight; ++y) {
        for (int x = 0; x < Page::kWidth; ++x) {
            ASSERT_EQ(scrolled.pixel(x, y), frame.pixel(x, y + Page::kCellHeight)) << x << "," << y;
        }
    }
    // Leaving blanks the prompt area only: the line scrolled onto row 19 stays.
    expectPromptAreaLeftBlank(run, "left");
    EXPECT_EQ(run.row("left", 19),
              test_support::paddedRow("Volume=2 Cu Ft               Frequency=30 Hz"));
}

// No volume or tuning stored yet divides by zero; a negative area has no square root. The
// length prints in the not-finite form and the calculator goes on to its prompt, where D, d and
// Return still work.
TEST(PortDimensions, UndefinedLengthsPrintAsNotFinite) {
    struct Case {
        const char *volume, *frequency, *height, *width;
        const char* volumeRow;
        const char* result;
        const char* restartKey;
    };
    for (const Case c : {
             Case{"", "", "4", "0", "Volume= 0.00 Cu Ft           Frequency= 0.0 Hz",
                  "Port Is A 4 Inch Tube,%Inf Inches Long", "d"},
             Case{"2", "", "3", "4", "Volume=2 Cu Ft               Frequency= 0.0 Hz",
                  "Port Dimensions are, 3 Inches High, 4 Inches Wide And %Inf Inches Long", "D"},
             Case{"", "30", "0", "0", "Volume= 0.00 Cu Ft           Frequency=30 Hz",
                  "Port Is A 0 Inch Tube,%NaN Inches Long", "d"},
             Case{"2", "30", "2", "-3", "Volume=2 Cu Ft               Frequency=30 Hz",
                  "Port Dimensions are, 2 Inches High,-3 Inches Wide And %NaN Inches Long", "D"},
         }) {
        const std::string label = c.result;
        const auto run =
            runScript(port(c.volume, c.frequency, c.height, c.width) + "!snap undefined\n" +
                      c.restartKey + "\n!snap restarted\n" + entries("2", "30", "4", "0") +
                      "!snap next\n<Enter>\n" + "!snap left\n");
        EXPECT_EQ(run.row("undefined", 20), test_support::paddedRow(c.volumeRow)) << label;
        EXPECT_EQ(run.row("undefined", 23), test_support::paddedRow(c.result)) << label;
        EXPECT_EQ(run.row("undefined", 24), test_support::paddedRow(kPrompt)) << label;
        EXPECT_EQ(run.row("restarted", 20), test_support::paddedRow("Volume=")) << label;
        EXPECT_EQ(run.row("next", 23),
                  test_support::paddedRow("Port Is A 4 Inch Tube,16.20 Inches Long"))
            << label;
        expectPromptAreaLeftBlank(run, "left");
        EXPECT_EQ(run.status, 0) << label;
    }
}

} // namespace
} // namespace tsbox
