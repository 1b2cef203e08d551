// The entry line: editing keys, the echo and its cursor mark, failures and "Redo from start".
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "console/console.h"
#include "core/program.h"
#include "tests/support/headless_console.h"

namespace tsbox {
namespace {

using test_support::HeadlessConsole;

const std::string kBlank(Page::kColumns, ' ');

struct EntryResult {
    float value = 0;
    int integer = 0;
    int status = -1; // the run's status when the entry line ended it
    int cursorRow = 0, cursorColumn = 0;
    int beeps = 0;
    std::map<std::string, Page> snaps;
    Page screen;
    std::string row(int r) const { return test_support::rowText(screen, r); }
};

// Opens one entry line at (row, column) with the prompt and types the script's keys at it.
EntryResult enter(const std::string& script, bool integer = false, int row = 20, int column = 1,
                  const std::string& prompt = "N ", bool stayOnRow = false,
                  bool questionMark = false) {
    EntryResult r;
    HeadlessConsole h(script);
    Console& console = h.console;
    console.selectPages(0, 0);
    console.moveCursor(row, column);
    try {
        if (integer) {
            r.integer = console.readInteger(prompt, questionMark, stayOnRow);
        } else {
            r.value = console.readNumber(prompt, questionMark, stayOnRow);
        }
    } catch (const EndRun& e) {
        r.status = exitStatusOf(e);
    }
    r.cursorRow = console.cursorRow();
    r.cursorColumn = console.cursorColumn();
    r.screen = console.page(0);
    r.snaps = h.snaps;
    r.beeps = h.beeps();
    return r;
}

TEST(EntryLine, EditingKeysShapeTheTypedText) {
    struct Case {
        std::string keys;
        std::string shown; // what row 20 holds after the prompt
        float value;
        int beeps;
    };
    const Case cases[] = {
        {"12<Left>3<Enter>", "13", 13, 0},               // overwrite
        {"12<Left><Ins>3<Enter>", "132", 132, 0},        // insert
        {"12<Left><Ins>3<Left>4<Enter>", "142", 142, 0}, // Left ends insert mode
        {"12<Home><Ins>3<Home>4<Enter>", "412", 412, 0}, // so does Home
        {"123<Home><Del><Enter>", "23", 23, 0},
        {"123<BS><Enter>", "12", 12, 0},
        {"123<Home><BS><Enter>", "23", 23, 0},  // at position 0: the character at it
        {"<BS><Del><Left>5<Enter>", "5", 5, 0}, // nothing to remove or move: silent
        {"12 34<Ctrl+Left><Ctrl+End><Enter>", "12", 12, 0},
        {"12 34<Home><Ctrl+Right>9<Enter>", "12 94", 1294, 0},
        {"12 34<End><Ctrl+Left><Ctrl+Left>7<Enter>", "72 34", 7234, 0},
        {"1<Right>2<Enter>", "1 2", 12, 0}, // Right at the end types a blank
        {"abc<Esc>5<Enter>", "5", 5, 0},
        {"1<Up><Down>2<Enter>", "12", 12, 2},
        {"1<F11><F12><F1><PgUp><Code 1>2<Enter>", "12", 12, 0},
        {"123<Home><Right><Ctrl+End>4<Enter>", "14", 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const EntryResult r = enter(c.keys + "\n");
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.beeps, c.beeps);
        EXPECT_EQ(r.row(20), "N " + c.shown + std::string(78 - c.shown.size(), ' '));
        EXPECT_EQ(r.cursorRow, 21);
        EXPECT_EQ(r.cursorColumn, 1);
    }
}

TEST(EntryLine, TabTypesBlanksToTheNextMultipleOfEight) {
    EXPECT_EQ(enter("<Tab>7<Enter>\n").row(20).substr(0, 12), "N         7 ");
    EXPECT_EQ(enter("123<Tab>4<Enter>\n").row(20).substr(0, 12), "N 123     4 ");
    EXPECT_EQ(enter("12345678<Tab>9<Enter>\n").row(20).substr(0, 20), "N 12345678        9 ");
}

TEST(EntryLine, TheTextHoldsAtMost255Characters) {
    const std::string zeros(254, '0');
    EntryResult r = enter(zeros + "05<Enter>\n"); // the 256th character is refused
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(r.value, 0.0f);
    r = enter(zeros + "<Tab><Enter>\n"); // one blank fits, the rest are refused
    EXPECT_EQ(r.beeps, 1);
    r = enter(zeros + "1<Right><Enter>\n");
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(r.value, 1.0f);
}

TEST(EntryLine, EnterLeavesTheCursorWhereTheEditingPositionWas) {
    EntryResult r = enter("1234<Left><Left><Enter>\n", false, 20, 1, "N ", true);
    EXPECT_EQ(r.value, 1234.0f);
    EXPECT_EQ(r.cursorRow, 20);
    EXPECT_EQ(r.cursorColumn, 5);
    r = enter("99<Enter>\n", false, 20, 1, "", true, true); // the "? " form
    EXPECT_EQ(r.row(20).substr(0, 5), "? 99 ");
    EXPECT_EQ(r.cursorColumn, 5);
}

TEST(EntryLine, CtrlCEndsTheRun) {
    EXPECT_EQ(enter("12<Ctrl+C>\n").status, 130);
}

TEST(EntryLine, CursorMarkCoversTheCellOrItsLowerHalf) {
    const EntryResult r =
        enter("1\n!snap plain\n<Ins>\n!snap insert\n<Esc>\n!snap cleared\n<Enter>\n");
    // Lit pixels of pixel rows y0..y1 in a cell of row 20.
    auto lit = [](const Page& p, int column, int y0, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = (column - 1) * 9; x < column * 9; ++x) n += p.pixel(x, y);
        }
        return n;
    };
    const int top = 19 * 14;
    EXPECT_EQ(lit(r.snaps.at("plain"), 4, top, top + 13), 9 * 14);
    EXPECT_EQ(lit(r.snaps.at("insert"), 4, top, top + 6), 0);
    EXPECT_EQ(lit(r.snaps.at("insert"), 4, top + 7, top + 13), 9 * 7);
    // Esc empties the text and ends insert mode: a whole cell at the start again.
    EXPECT_EQ(lit(r.snaps.at("cleared"), 3, top, top + 13), 9 * 14);
    EXPECT_EQ(lit(r.screen, 3, top, top + 13), 0); // removed when the entry ends
}

TEST(EntryLine, RefusedTextSaysRedoFromStartAndAsksAgain) {
    struct Case {
        std::string keys;
        bool overflow;
    };
    for (const Case& c : {Case{"12abc", false}, Case{"1,2", false}, Case{"1E39", true}}) {
        SCOPED_TRACE(c.keys);
        const EntryResult r = enter(c.keys + "<Enter>\n7<Enter>\n", false, 18);
        EXPECT_EQ(r.value, 7.0f);
        int row = 19;
        EXPECT_EQ(r.row(row++), std::string(80, ' '));
        if (c.overflow) {
            EXPECT_EQ(r.row(row++).substr(0, 9), "Overflow ");
        }
        EXPECT_EQ(r.row(row++).substr(0, 16), "Redo from start ");
        EXPECT_EQ(r.row(row).substr(0, 4), "N 7 ");
    }
}

TEST(EntryLine, RefusedEntryOnRow24ScrollsTheScreenTwice) {
    HeadlessConsole h("x<Enter>\n5<Enter>\n");
    Console& console = h.console;
    console.selectPages(0, 0);
    console.plotPoint(300, 100);
    console.moveCursor(24, 1);
    EXPECT_EQ(console.readInteger("Accuracy ", false, true), 5);
    EXPECT_TRUE(console.page(0).pixel(300, 72)); // moved up 28 pixel rows
    std::string r23, r24;
    for (int c = 1; c <= 16; ++c) r23 += console.page(0).textAt(23, c);
    for (int c = 1; c <= 11; ++c) r24 += console.page(0).textAt(24, c);
    EXPECT_EQ(r23, "Redo from start ");
    EXPECT_EQ(r24, "Accuracy 5 ");
}

TEST(EntryLine, LongTextRunsOntoTheNextRowAndScrollsFromRow24) {
    EntryResult r = enter(std::string(84, '0') + "1<Enter>\n", false, 20, 1, "");
    EXPECT_EQ(r.value, 1.0f);
    EXPECT_EQ(r.row(20), std::string(80, '0'));
    EXPECT_EQ(r.row(21).substr(0, 6), "00001 ");
    EXPECT_EQ(r.cursorRow, 22);

    // The same on row 24: the first row scrolls up to 23 and the text continues on 24; deleting
    // back through it still finds every character's cell.
    r = enter("2" + std::string(82, '0') + "<Home><Del><Del><Del><Enter>\n", false, 24, 1, "");
    EXPECT_EQ(r.value, 0.0f);
    EXPECT_EQ(r.row(23), std::string(80, '0'));
    EXPECT_EQ(r.row(24), std::string(80, ' '));
    EXPECT_EQ(r.cursorRow, 24);
}

// A text that reaches column 80 exactly: "N ", then "1", blanks, and a last character in column
// 80 (it reads as 12).
std::string toColumn80() {
    return "1" + std::string(76, ' ') + "2";
}

TEST(EntryLine, AShortenedTextEndsRightAfterItsLastCharacter) {
    // However the text came to end in column 80, the cursor stands after it, in column 81 of
    // that row, and Enter's line end moves down one row only.
    const std::string typed = toColumn80();
    const std::string straight = typed + "<Enter>\n";
    for (const std::string& edited : {
             typed + "3<BS><Enter>\n",
             typed + "34<BS><BS><Enter>\n",
             typed + "3<Left><Del><Enter>\n",
             typed + "3<Left><Ctrl+End><Enter>\n",
             typed + "3<BS><Home><End><Enter>\n",
             "0" + typed + "<Home><Del><End><Enter>\n",
         }) {
        SCOPED_TRACE(edited);
        for (const bool stayOnRow : {false, true}) {
            const EntryResult want = enter(straight, false, 20, 1, "N ", stayOnRow);
            const EntryResult got = enter(edited, false, 20, 1, "N ", stayOnRow);
            EXPECT_EQ(got.value, 12.0f);
            EXPECT_EQ(got.row(20), want.row(20));
            EXPECT_EQ(got.row(21), kBlank);
            EXPECT_EQ(got.cursorRow, stayOnRow ? 20 : 21);
            EXPECT_EQ(got.cursorColumn, stayOnRow ? 81 : 1);
            EXPECT_EQ(want.cursorRow, got.cursorRow);
            EXPECT_EQ(want.cursorColumn, got.cursorColumn);
        }
    }
}

TEST(EntryLine, AnEmptiedTextEndsWhereTheEntryOpened) {
    // A prompt that fills its row opens the entry past the end of the row; a text typed and
    // removed again leaves the cursor there, as an empty entry does.
    const std::string prompt(80, 'P');
    for (const char* keys : {"<Enter>\n", "5<BS><Enter>\n", "56<Esc><Enter>\n",
                             "5<Home><Del><Enter>\n", "5<Home><Ctrl+End><Enter>\n"}) {
        SCOPED_TRACE(keys);
        const EntryResult r = enter(keys, false, 20, 1, prompt, true);
        EXPECT_EQ(r.value, 0.0f);
        EXPECT_EQ(r.cursorRow, 20);
        EXPECT_EQ(r.cursorColumn, 81);
        EXPECT_EQ(r.row(21), kBlank);
    }
}

TEST(EntryLine, AShortenedTextOnRow24ScrollsNoMoreThanItsLongerFormDid) {
    // The longer text ran onto a new row and scrolled once; deleting back does not undo that,
    // and Enter's line end after the shortened text, now on row 23, scrolls no further.
    const std::string typed = toColumn80();
    for (const std::string& keys :
         {typed + "<Enter>", typed + "3<BS><Enter>", typed + "34<Left><Left><Ctrl+End><Enter>"}) {
        SCOPED_TRACE(keys);
        HeadlessConsole h(keys + "\n");
        Console& console = h.console;
        console.selectPages(0, 0);
        console.plotPoint(300, 100);
        console.moveCursor(24, 1);
        EXPECT_EQ(console.readNumber("N ", false, false), 12.0f);
        EXPECT_TRUE(console.page(0).pixel(300, 86)); // moved up 14 pixel rows, once
        EXPECT_EQ(h.row(0, 23), "N " + typed);
        EXPECT_EQ(console.cursorRow(), 24);
        EXPECT_EQ(console.cursorColumn(), 1);
    }
}

TEST(EntryLine, IntegerKindRoundsHalvesToEven) {
    EXPECT_EQ(enter("2.5<Enter>\n", true).integer, 2);
    EXPECT_EQ(enter("3.5<Enter>\n", true).integer, 4);
    const EntryResult r = enter("40000<Enter>\n-8<Enter>\n", true);
    EXPECT_EQ(r.integer, -8);
    EXPECT_EQ(r.row(21).substr(0, 8), "Overflow"); // the final line end scrolled once
}

TEST(EntryLine, FunctionKeysNeverReachTheText) {
    // Armed keys go to the dispatch; here nothing is armed and the entry ignores them.
    const EntryResult r = enter("1<F2><Shift+F3><Alt+F10>2<Enter>\n");
    EXPECT_EQ(r.value, 12.0f);
    EXPECT_EQ(r.row(20).substr(0, 5), "N 12 ");
}

} // namespace
} // namespace tsbox
