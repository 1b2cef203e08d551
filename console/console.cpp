/*
 * Keeps two pages and a key queue, drawing on the active page while a version counter tells when
 * the visible one may have changed. Text passes from the fit rule to single characters, then to
 * line ends and scrolling, which also moves the cells of an open entry line. Keys pushed in by the
 * presentation go to the sink when armed, otherwise into the queue that polling and entry lines
 * drain. Bad rows, columns and pages throw, while points off the screen are dropped.
 */
#include "console/console.h"

#include <cmath>
#include <string>

#include "console/number_format.h"

namespace tsbox {

namespace {

void checkPage(int n, const char* what) {
    if (n != 0 && n != 1) {
        throw ConsoleFault(std::string(what) + ": page " + std::to_string(n) +
                           " is not a page (0 or 1)");
    }
}

} // namespace

const Page& Console::page(int n) const {
    checkPage(n, "page");
    return pages_[n];
}

void Console::selectPages(int active, int visible) {
    checkPage(active, "selectPages");
    checkPage(visible, "selectPages");
    if (!inGraphics_) {
        // Entering the graphics screen leaves both pages blank, cursors at the top left.
        inGraphics_ = true;
        pages_[0].clear();
        pages_[1].clear();
        ++visibleVersion_;
    }
    // Changing just the active page alters nothing on display, so the version stays.
    if (visible != visible_) ++visibleVersion_;
    active_ = active;
    visible_ = visible;
}

void Console::clearActivePage() {
    activeRef().clear();
    touched();
}

void Console::moveCursor(int row, int column) {
    if (row < 1 || row > Page::kRows || column < 1 || column > Page::kColumns) {
        throw ConsoleFault("moveCursor: row " + std::to_string(row) + ", column " +
                           std::to_string(column) + " is outside the 25 x 80 text grid");
    }
    activeRef().cursorRow = row;
    activeRef().cursorColumn = column;
}

void Console::scrollActive() {
    activeRef().scrollUp();
    touched();
    // Without this, an open entry would redraw its text one row too low after the scroll.
    if (entry_ != nullptr) shiftEntryCells();
}

void Console::lineEnd() {
    Page& p = activeRef();
    p.cursorColumn = 1;
    if (p.cursorRow < Page::kScrollRows) {
        ++p.cursorRow;
    } else {
        // On row 24 the scrolling rows move up; a line end on row 25 also lands on row 24.
        p.cursorRow = Page::kScrollRows;
        scrollActive();
    }
}

// Wrapping is put off until the next character: column 80 leaves the cursor at 81, so a line end
// after a full row moves down one row, not two.
void Console::printCharacter(char c) {
    Page& p = activeRef();
    if (p.cursorColumn > Page::kColumns) lineEnd();
    p.drawCharacter(p.cursorRow, p.cursorColumn, c);
    touched();
    ++p.cursorColumn;
}

void Console::printCharacters(std::string_view text, Ending ending) {
    for (char c : text) printCharacter(c);
    if (ending == Ending::kLineEnd) lineEnd();
}

void Console::printText(std::string_view text, Ending ending) {
    const int column = activeRef().cursorColumn;
    // At column 78 the room is 3, so "ABCD" moves to the next row.
    const std::size_t room = column > Page::kColumns ? 0 : static_cast<std::size_t>(81 - column);
    if (text.size() > room && column != 1) lineEnd();
    printCharacters(text, ending);
}

void Console::plotPoint(int x, int y, int colour) {
    if (x < 0 || x >= Page::kWidth || y < 0 || y >= Page::kHeight) return;
    activeRef().setPixel(x, y, colour != 0);
    touched();
}

void Console::plotPoint(float x, float y, int colour) {
    // Halves go to the even neighbour; anything not on the screen (NaN included) is ignored.
    const double rx = std::nearbyint(static_cast<double>(x));
    const double ry = std::nearbyint(static_cast<double>(y));
    // Comparisons with NaN are false, so the negated test rejects it. It must precede the casts,
    // since converting an out-of-range double to int is undefined.
    if (!(rx >= 0 && rx < Page::kWidth && ry >= 0 && ry < Page::kHeight)) return;
    plotPoint(static_cast<int>(rx), static_cast<int>(ry), colour);
}

void Console::printNumber(float value, Ending ending) {
    printText(formatFree(value), ending);
}

void Console::printNumber(std::int16_t value, Ending ending) {
    printText(formatFree(value), ending);
}

void Console::printFormatted(std::string_view format, float value, Ending ending) {
    printCharacters(formatField(format, value), ending);
}

void Console::armFunctionKey(int key) {
    if (key < 1 || key > 10) {
        throw ConsoleFault("armFunctionKey: " + std::to_string(key) + " is not F1..F10");
    }
    armed_[key] = true;
}

void Console::keyDown(Key key) {
    // An armed key is swallowed even when no sink is set.
    if (const auto n = functionKeyNumber(key); n && armed_[*n]) {
        if (sink_ != nullptr) sink_->functionKeyPressed(*n);
        return;
    }
    if (typeAhead_.size() >= kTypeAheadCapacity) {
        beep();
        return;
    }
    typeAhead_.push_back(key);
}

// The queue must not be empty; callers check first.
Key Console::takeKey() {
    const Key k = typeAhead_.front();
    typeAhead_.pop_front();
    return k;
}

std::string Console::pollKey() {
    if (typeAhead_.empty()) return {};
    const Key k = takeKey();
    // The braces build a two-character string; a C string would end at the leading zero.
    if (k.isExtended()) return std::string{'\0', static_cast<char>(k.scan)};
    return std::string(1, static_cast<char>(k.code));
}

} // namespace tsbox
