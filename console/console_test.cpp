// The screen rules: printing, the fit rule, line ends and scrolling, points, pages.
#include "console/console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/headless_console.h"

namespace tsbox {
namespace {

using test_support::HeadlessConsole;

std::string rowText(const Console& c, int page, int row) {
    return test_support::rowText(c.page(page), row);
}

// Counts lit pixels with both corners included, so the whole screen is 0, 0, 719, 347. The corners
// must lie on the page.
int litInRect(const Page& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) n += p.pixel(x, y) ? 1 : 0;
    }
    return n;
}

// Starts with page 0 both active and visible, so drawing shows at once. The reference is declared
// after headless because it binds to a member of it.
class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override { console.selectPages(0, 0); }
    HeadlessConsole headless;
    Console& console = headless.console;
};

// An end column of 81 means the row is full and the wrap is still pending. The 85 characters from
// column 1 exceed the room of 80 but stay put: 80 fill row 20 and 5 go on row 21, leaving the
// cursor at column 6.
TEST_F(ConsoleTest, FitRuleDecidesWhereATextStarts) {
    struct Case {
        int column;
        std::string text;
        int startRow, startColumn, endRow, endColumn;
    };
    const Case cases[] = {
        {78, "ABCD", 21, 1, 21, 5},   // does not fit in columns 78..80: next row
        {77, "ABCD", 20, 77, 20, 81}, // fits exactly: cursor past the end
        {1, std::string(80, 'x'), 20, 1, 20, 81},
        {1, std::string(85, 'y'), 20, 1, 21, 6}, // longer than a row from column 1: not moved
        {40, "", 20, 40, 20, 40},                // an empty text prints nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " at column " + std::to_string(c.column));
        // Clearing comes before placing the cursor, so no case depends on the text or cursor left
        // by the one before.
        console.clearActivePage();
        console.moveCursor(20, c.column);
        console.printText(c.text);
        EXPECT_EQ(console.cursorRow(), c.endRow);
        EXPECT_EQ(console.cursorColumn(), c.endColumn);
        if (!c.text.empty()) {
            EXPECT_EQ(console.page(0).textAt(c.startRow, c.startColumn), c.text[0]);
        }
    }
}

TEST_F(ConsoleTest, FiveRowsOfBlanksClearThePromptAreaWithoutScrolling) {
    // Rows 19 to 25 get the letters a to g. Filling all 80 columns, even on row 25, scrolls
    // nothing because no further character follows before the cursor is moved.
    for (int r = 19; r <= 25; ++r) {
        console.moveCursor(r, 1);
        console.printText(std::string(80, static_cast<char>('a' + r - 19)));
    }
    console.moveCursor(20, 1);
    // The first 79 blanks end at column 80, leaving room for one character, so the next text
    // starts a row lower. Five texts therefore take rows 20 to 24, and no line end follows the
    // last, which would scroll.
    for (int i = 0; i < 5; ++i) console.printText(std::string(79, ' '));
    EXPECT_EQ(console.cursorRow(), 24);
    EXPECT_EQ(console.cursorColumn(), 80);
    EXPECT_EQ(rowText(console, 0, 19), std::string(80, 'a')); // nothing scrolled
    for (int r = 20; r <= 24; ++r) {
        // Column 80 keeps its letter, b on row 20 up to f on row 24, since the blanks stop at
        // column 79.
        EXPECT_EQ(rowText(console, 0, r), std::string(79, ' ') + static_cast<char>('a' + r - 19));
    }
    EXPECT_EQ(rowText(console, 0, 25), std::string(80, 'g'));
}

// The 80 dashes leave the cursor at column 81 of row 19. Had the wrap happened at once, the line
// end would have landed on row 21.
TEST_F(ConsoleTest, LineEndAfterAFullRowMovesDownOneRow) {
    console.moveCursor(19, 1);
    console.printText(std::string(80, '-'), Ending::kLineEnd);
    EXPECT_EQ(console.cursorRow(), 20);
    EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ConsoleTest, LineEndOnRows24And25ScrollsRows1To24Only) {
    // Both starting rows must give the same picture: row 25 keeps its text, and the cursor ends on
    // row 24.
    for (int startRow : {24, 25}) {
        SCOPED_TRACE(startRow);
        console.clearActivePage();
        console.moveCursor(1, 1);
        console.printText("top");
        console.moveCursor(2, 1);
        console.printText("second");
        console.moveCursor(24, 1);
        console.printText("bottom");
        console.moveCursor(25, 1);
        console.printText("keys");
        console.plotPoint(100, 20); // text row 2
        console.moveCursor(startRow, 10);
        console.lineEnd();
        EXPECT_EQ(console.cursorRow(), 24);
        EXPECT_EQ(console.cursorColumn(), 1);
        EXPECT_EQ(rowText(console, 0, 1).substr(0, 6), "second");
        EXPECT_EQ(rowText(console, 0, 23).substr(0, 6), "bottom");
        EXPECT_EQ(rowText(console, 0, 24), std::string(80, ' '));
        EXPECT_EQ(rowText(console, 0, 25).substr(0, 4), "keys");
        EXPECT_TRUE(console.page(0).pixel(100, 6)); // moved up 14 pixel rows
        EXPECT_FALSE(console.page(0).pixel(100, 20));
        // A text row is 14 pixels high, so row 24 starts at 23 × 14 = 322 and ends at 335.
        EXPECT_EQ(litInRect(console.page(0), 0, 322, 719, 335), 0); // row 24 dark
    }
}

// A cell is 9 by 14 pixels. Lighting all of it first proves that a blank darkens the old dots
// instead of being drawn over them.
TEST_F(ConsoleTest, PrintedCharacterReplacesItsWholeCell) {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 14; ++y) console.plotPoint(x, y);
    }
    console.moveCursor(1, 1);
    console.printText(" ");
    EXPECT_EQ(litInRect(console.page(0), 0, 0, 8, 13), 0);
    console.moveCursor(1, 1);
    console.printText("W");
    EXPECT_GT(litInRect(console.page(0), 0, 0, 7, 13), 0);
    EXPECT_EQ(litInRect(console.page(0), 8, 0, 8, 13), 0); // the ninth column stays dark
    EXPECT_EQ(console.page(0).textAt(1, 1), 'W');
}

TEST_F(ConsoleTest, PointsRoundHalfToEvenAndOffScreenPointsAreIgnored) {
    console.plotPoint(39.99992f, 0.0f);
    EXPECT_TRUE(console.page(0).pixel(40, 0));
    console.plotPoint(10.5f, 5.0f); // half to even: 10
    EXPECT_TRUE(console.page(0).pixel(10, 5));
    console.plotPoint(11.5f, 6.0f); // half to even: 12
    EXPECT_TRUE(console.page(0).pixel(12, 6));
    // Taken after the three valid points, so that any stray pixel from the calls below changes the
    // count.
    const int before = litInRect(console.page(0), 0, 0, 719, 347);
    console.plotPoint(720, 100);
    console.plotPoint(100, 348);
    console.plotPoint(-1, 0);
    // 719.5 lies halfway between 719 and 720 and goes to the even 720, one past the last column.
    console.plotPoint(719.5f, 0.0f); // rounds to 720
    console.plotPoint(std::numeric_limits<float>::quiet_NaN(), 1.0f);
    console.plotPoint(1e30f, 1.0f);
    EXPECT_EQ(litInRect(console.page(0), 0, 0, 719, 347), before);
    console.plotPoint(40, 0, 0); // colour 0 darkens
    EXPECT_FALSE(console.page(0).pixel(40, 0));
}

// Covers both ways round: drawing on a hidden page 1, then clearing a hidden page 0 while page 1
// is shown.
TEST_F(ConsoleTest, HiddenPageIsDrawnUnseenAndClearedAlone) {
    console.moveCursor(1, 1);
    console.printText("zero");
    console.selectPages(1, 0);
    // Read after the page selection, so that only the drawing that follows could raise it.
    const auto version = console.visibleVersion();
    console.moveCursor(1, 1);
    console.printText("one");
    console.plotPoint(5, 5);
    EXPECT_EQ(console.visibleVersion(), version); // the display did not change
    EXPECT_EQ(rowText(console, 0, 1).substr(0, 4), "zero");
    EXPECT_EQ(rowText(console, 1, 1).substr(0, 3), "one");
    console.selectPages(0, 1);
    console.clearActivePage();
    EXPECT_EQ(rowText(console, 0, 1), std::string(80, ' '));
    EXPECT_EQ(rowText(console, 1, 1).substr(0, 3), "one");
    EXPECT_TRUE(console.page(1).pixel(5, 5));
}

// The cursor belongs to the page, so placing it at 9, 3 on page 1 must leave 5, 7 on page 0 as it
// was.
TEST_F(ConsoleTest, EachPageKeepsItsOwnCursor) {
    console.moveCursor(5, 7);
    console.selectPages(1, 0);
    console.moveCursor(9, 3);
    console.selectPages(0, 0);
    EXPECT_EQ(console.cursorRow(), 5);
    EXPECT_EQ(console.cursorColumn(), 7);
}

TEST_F(ConsoleTest, RequestsOutsideTheRangesAreFaults) {
    EXPECT_THROW(console.moveCursor(0, 1), ConsoleFault);
    EXPECT_THROW(console.moveCursor(26, 1), ConsoleFault);
    // Printing can leave the cursor at column 81, but a caller may not place it there.
    EXPECT_THROW(console.moveCursor(1, 81), ConsoleFault);
    EXPECT_THROW(console.moveCursor(1, 0), ConsoleFault);
    EXPECT_THROW(console.selectPages(2, 0), ConsoleFault);
    EXPECT_THROW(console.selectPages(0, -1), ConsoleFault);
    EXPECT_THROW(console.armFunctionKey(11), ConsoleFault);
}

// Does not use the fixture, whose SetUp would already have entered graphics.
TEST(ConsoleStart, FirstSelectEntersGraphicsWithBothPagesBlank) {
    HeadlessConsole headless;
    Console& console = headless.console;
    EXPECT_FALSE(console.inGraphics());
    console.selectPages(1, 0);
    EXPECT_TRUE(console.inGraphics());
    EXPECT_EQ(console.activePage(), 1);
    EXPECT_EQ(console.visiblePage(), 0);
    EXPECT_EQ(litInRect(console.page(0), 0, 0, 719, 347), 0);
    EXPECT_EQ(litInRect(console.page(1), 0, 0, 719, 347), 0);
}

// The sink is declared before the console that points to it, so it is destroyed later.
TEST(ConsoleKeys, TypeAheadIsBoundedAndArmedKeysBypassIt) {
    struct Sink : FunctionKeySink {
        void functionKeyPressed(int key) override { pressed += std::to_string(key) + ","; }
        std::string pressed;
    } sink;
    HeadlessConsole headless;
    Console& console = headless.console;
    console.setFunctionKeySink(&sink);
    // Before arming, a function key is an ordinary extended key.
    console.keyDown(Key::extended(scan::kF1));
    // The length is given because the text begins with a zero character, at which a plain literal
    // would end.
    EXPECT_EQ(console.pollKey(), std::string("\0;", 2));
    console.armFunctionKey(1);
    console.armFunctionKey(10);
    console.keyDown(Key::extended(scan::kF1));
    // Arming goes by key number, not scan code: Shift+F1 reports 1 and Alt+F10 reports 10,
    // although neither combination was armed by itself.
    console.keyDown(Key::extended(functionKeyScan(1, Modifier::kShift)));
    console.keyDown(Key::extended(functionKeyScan(10, Modifier::kAlt)));
    console.keyDown(Key::extended(scan::kF11));
    EXPECT_EQ(sink.pressed, "1,1,10,");
    EXPECT_EQ(console.pollKey(), std::string("\0\x85", 2)); // F11 stays an ordinary key
    // An empty poll here shows that the three armed presses left nothing in the queue.
    EXPECT_EQ(console.pollKey(), "");
    // The queue is empty at this point, so the last three keys find it full and beep. The new keys
    // are refused rather than the oldest dropped, which is why the first "0" is still in front.
    for (std::size_t i = 0; i < Console::kTypeAheadCapacity + 3; ++i) {
        console.keyDown(Key::character(static_cast<std::uint8_t>('0' + i % 10)));
    }
    EXPECT_EQ(console.typeAheadSize(), Console::kTypeAheadCapacity);
    EXPECT_EQ(headless.beeps(), 3);
    EXPECT_EQ(console.pollKey(), "0"); // nothing earlier was lost
    console.setFunctionKeySink(nullptr);
}

} // namespace
} // namespace tsbox
