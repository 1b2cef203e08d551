// Vas, Qts and Fs: asked until given once, kept from design to design, Vas typed in litres.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/design_runs.h"

namespace tsbox {
namespace {

using test_support::runDesigns;

using test_support::kBlankRow;

// An empty line and a typed 0 both read as 0, so with nothing kept the same prompt has to come
// back.
TEST(DriverEntry, EachValueIsAskedAgainUntilOneIsGiven) {
    const auto run = runDesigns("<F1>\n<Enter>\n!snap vas\n0<Enter>\n!snap vas0\n2<Enter>\n"
                                "<Enter>\n!snap qts\n.4<Enter>\n<Enter>\n!snap fs\n30<Enter>\n"
                                "!snap volume\n");
    for (const char* snap : {"vas", "vas0"}) {
        EXPECT_EQ(run.text(snap, 20, 1, 28), "Vas (mechanical compliance) ") << snap;
        // A blank row 21 shows that the question was repeated on row 20 and the next one was not
        // reached.
        EXPECT_EQ(run.row(snap, 21), kBlankRow) << snap;
    }
    EXPECT_EQ(run.text("qts", 21, 1, 41), "Qts (quality or Fo magnification factor) ");
    EXPECT_EQ(run.row("qts", 22), kBlankRow);
    EXPECT_EQ(run.text("fs", 22, 1, 24), "Fo (resonant frequency) ");
    EXPECT_EQ(run.row("fs", 23), kBlankRow);
    // Typed numbers stay as typed, here 2 and .4; the entry's format is applied only when a kept
    // value is echoed.
    EXPECT_EQ(run.text("volume", 20, 1, 30), "Vas (mechanical compliance) 2 ");
    EXPECT_EQ(run.text("volume", 21, 1, 44), "Qts (quality or Fo magnification factor) .4 ");
    EXPECT_EQ(run.text("volume", 22, 1, 27), "Fo (resonant frequency) 30 ");
    EXPECT_EQ(run.text("volume", 23, 1, 12), "Vb (volume) ");
}

TEST(DriverEntry, KeptValuesCarryFromOneDesignToTheOtherInCubicFeet) {
    // Litres in force from the start: 56.6 litres is 2 cubic feet, kept as such.
    const auto run = runDesigns(
        "<F8>\n<F1>\n56.6<Enter>\n.4<Enter>\n30<Enter>\n!snap volume\n<Enter>\n<Enter>\n"
        "<Enter>\n!snap vented\n<F2>\n<Enter>\n<Enter>\n<Enter>\n!snap kept\n1<Enter>\n<Enter>\n"
        "!snap sealed\n");
    EXPECT_EQ(run.text("volume", 25, 60, 64), "CU LT");
    EXPECT_EQ(run.text("volume", 23, 1, 48), "Vb (volume) hit return for optimum volume CU FT=");
    EXPECT_EQ(run.text("vented", 23, 50, 54), " 2.16"); // the optimum for 2 cubic feet
    // The empty entry reads as 0, so the litre division is skipped although CU LT is still in
    // force; dividing again would leave about 0.07. The echo starts at column 29 and is padded to
    // the five places of ##.##.
    EXPECT_EQ(run.text("kept", 20, 1, 34), "Vas (mechanical compliance)  2.00 ");
    EXPECT_EQ(run.text("kept", 21, 1, 47), "Qts (quality or Fo magnification factor) 0.400 ");
    EXPECT_EQ(run.text("kept", 22, 1, 29), "Fo (resonant frequency) 30.0 ");
    EXPECT_EQ(run.text("kept", 23, 1, 19), "Vb (volume) CU FT= ");
    EXPECT_EQ(run.text("sealed", 20, 71, 77), "53.06hz"); // Vas 2 in 1 cubic foot
    EXPECT_EQ(run.state.vas, 2.0f);
}

TEST(DriverEntry, TheUnitSwitchChangesOnlyHowTheNextVasIsRead) {
    const auto run = runDesigns("<F2>\n56.6<Enter>\n.4<Enter>\n30<Enter>\n1<Enter>\n<Enter>\n"
                                "<F8>\n<F2>\n<Enter>\n<Enter>\n<Enter>\n!snap kept\n");
    // F8 came after 56.6 had been kept as cubic feet, and the empty entry of the second design
    // skips the conversion, so the number stands unchanged.
    EXPECT_EQ(run.text("kept", 20, 29, 34), "56.60 ");
    EXPECT_EQ(run.state.vas, 56.6f);
}

TEST(DriverEntry, AVasTypedWhileTheUnitIsSwitchedIsReadInTheNewUnit) {
    // F8 is serviced right after the Vas entry, before the unit is looked at.
    const auto run = runDesigns("<F1>\n<F8>56.6<Enter>\n.4<Enter>\n30<Enter>\n<Enter>\n<Enter>\n"
                                "<Enter>\n<F2>\n<Enter>\n<Enter>\n<Enter>\n!snap kept\n");
    // Row 20 of the first design holds only the typed 56.6, so the kept value is read from the
    // second design's echo: 2.00 if it was divided, 56.60 if not.
    EXPECT_EQ(run.text("kept", 20, 29, 34), " 2.00 ");
}

} // namespace
} // namespace tsbox
