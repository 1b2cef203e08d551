// Start-up: the graphics screen entered with the frame on both pages, page 0 shown and drawn
// on, and the record's first values as the commands after it find them.
#include "core/start_up.h"

#include <gtest/gtest.h>

#include "graph/frame.h"
#include "tests/support/headless_console.h"
#include "tests/support/script_harness.h"

namespace tsbox {
namespace {

using test_support::HeadlessConsole;
using test_support::sameScreen;

TEST(StartUp, TheFrameOnBothPagesAndPageZeroShown) {
    HeadlessConsole h;
    DesignState d;
    startUp(d, h.console);
    const Console& c = h.console;
    EXPECT_TRUE(c.inGraphics());
    EXPECT_EQ(c.activePage(), 0);
    EXPECT_EQ(c.visiblePage(), 0);
    // Both pages as one frame drawn on a blank page, key line in feet.
    HeadlessConsole blank;
    blank.console.selectPages(0, 0);
    drawGraphFrame(blank.console, "CU FT");
    EXPECT_TRUE(sameScreen(c.page(0), blank.console.page(0)));
    EXPECT_TRUE(sameScreen(c.page(1), blank.console.page(0)));
}

TEST(StartUp, TheRecordAsTheCommandsFindIt) {
    HeadlessConsole h;
    DesignState d;
    startUp(d, h.console);
    // Vas is typed in cubic feet until F8; F8 switches between the two labels.
    EXPECT_EQ(d.unitLabel, d.cuFtLabel);
    EXPECT_EQ(d.cuFtLabel, "CU FT");
    EXPECT_EQ(d.cuLtLabel, "CU LT");
    // The port calculator starts with a round tube in mind; the first clear shows page 1.
    EXPECT_EQ(d.roundPort, 1);
    // Page 0 (drawn on) is blanked and framed again unseen: it is the spare that the next clear
    // shows.
    const auto run = test_support::runScript(
        "!page 1 frame\n<F1>\n2<Enter>\n.4<Enter>\n30<Enter>\n<Enter>\n<Enter>\n<Enter>\n"
        "!page 0 drawn\n<F9>\n!page 0 spare\n");
    EXPECT_FALSE(sameScreen(run.snap("drawn"), run.snap("frame")));
    EXPECT_TRUE(sameScreen(run.snap("spare"), run.snap("frame")));
}

} // namespace
} // namespace tsbox
