// What changed since a front end last showed the screen: the version and visible page say
// whether, the pixels last shown say which rectangle.
#include "console/frontend/shown_page.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "tests/support/headless_console.h"

namespace tsbox {
namespace {

using test_support::HeadlessConsole;

TEST(ShownPage, TheRectangleOfWhatChanged) {
    HeadlessConsole h;
    Console& c = h.console;
    c.selectPages(0, 0);
    ShownPage shown;
    // Nothing shown yet: all of it.
    EXPECT_TRUE(shown.due(c));
    EXPECT_EQ(shown.changed(c.page(0)), ScreenRect{});
    shown.record(c);
    EXPECT_FALSE(shown.due(c));

    // Two points: the rectangle spanning them, corners included.
    c.plotPoint(10, 20);
    c.plotPoint(700, 5);
    EXPECT_TRUE(shown.due(c));
    EXPECT_EQ(shown.changed(c.page(0)), (ScreenRect{10, 5, 691, 16}));
    shown.record(c, shown.changed(c.page(0)));
    EXPECT_FALSE(shown.due(c));
    EXPECT_EQ(shown.changed(c.page(0)), (ScreenRect{0, 0, 0, 0}));

    // A point set and taken away again: due (the version grew), but nothing to draw.
    c.plotPoint(300, 300);
    c.plotPoint(300, 300, 0);
    EXPECT_TRUE(shown.due(c));
    EXPECT_TRUE(shown.changed(c.page(0)).empty());
    shown.record(c, ScreenRect{0, 0, 0, 0});
    EXPECT_FALSE(shown.due(c));

    // The last pixel of the screen, and a blank printed over a lit one in the first cell.
    c.plotPoint(719, 347);
    EXPECT_EQ(shown.changed(c.page(0)), (ScreenRect{719, 347, 1, 1}));
    shown.record(c, shown.changed(c.page(0)));
    c.plotPoint(4, 6);
    shown.record(c, shown.changed(c.page(0)));
    c.moveCursor(1, 1);
    c.printText(" ");
    EXPECT_EQ(shown.changed(c.page(0)), (ScreenRect{4, 6, 1, 1}));

    // Drawing on the hidden page is nothing to show; showing it is.
    shown.record(c, shown.changed(c.page(0)));
    c.selectPages(1, 0);
    c.plotPoint(0, 0);
    EXPECT_FALSE(shown.due(c));
    c.selectPages(1, 1);
    EXPECT_TRUE(shown.due(c));
    EXPECT_EQ(shown.changed(c.page(1)), ScreenRect{}) << "page 1 is blank but for (0, 0)";
}

TEST(ShownPage, ForgottenAllIsDue) {
    HeadlessConsole h;
    Console& c = h.console;
    c.selectPages(0, 0);
    ShownPage shown;
    shown.record(c);
    shown.forget();
    EXPECT_TRUE(shown.due(c));
    EXPECT_EQ(shown.changed(c.page(0)), ScreenRect{});
}

} // namespace
} // namespace tsbox
