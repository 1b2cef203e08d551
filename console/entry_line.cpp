// The entry line: a prompt, then typed text edited in place until Enter, then the number read
// from it, asked again after "Redo from start" until it is one.
#include <cctype>
#include <vector>

#include "console/console.h"
#include "console/number_parse.h"

namespace tsbox {

// An open entry line. cells[i] is the screen cell of character i; cells[text.size()], the end of
// the text, is the cell right after the last character (column 81 when that one stands in column
// 80), or the start while the text is empty. start is where the entry opened, also column 81
// when the prompt filled its row. Scrolls move them all.
struct Console::Entry {
    std::string text;
    std::size_t position = 0;
    bool insert = false;
    Cell start{0, 0};
    std::vector<Cell> cells;
    bool markShown = false;
    Cell mark{0, 0};
    bool markHalf = false;
};

// Keeps Console::entry_ pointing at the open entry while it exists, also when the run ends
// in the middle of it.
class Console::EntryScope {
  public:
    EntryScope(Console& console, Entry& entry) : console_(console) { console_.entry_ = &entry; }
    ~EntryScope() { console_.entry_ = nullptr; }
    EntryScope(const EntryScope&) = delete;
    EntryScope& operator=(const EntryScope&) = delete;

  private:
    Console& console_;
};

namespace {

bool isWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

} // namespace

void Console::shiftEntryCells() {
    auto shift = [](Cell& c) {
        if (c.row <= Page::kScrollRows) --c.row;
    };
    shift(entry_->start);
    for (Cell& c : entry_->cells) shift(c);
}

void Console::hideMark() {
    Entry& e = *entry_;
    if (!e.markShown) return;
    activeRef().invertCell(e.mark.row, e.mark.column, e.markHalf);
    touched();
    e.markShown = false;
}

void Console::showMark() {
    Entry& e = *entry_;
    Cell c = e.cells[e.position];
    if (c.column > Page::kColumns) {
        // Past the end of a row: the mark stands where the next character will go, when that
        // cell exists without scrolling.
        if (c.row >= Page::kScrollRows) return;
        c = Cell{c.row + 1, 1};
    }
    if (c.row < 1) return;
    e.mark = c;
    e.markHalf = e.insert;
    activeRef().invertCell(c.row, c.column, e.markHalf);
    touched();
    e.markShown = true;
}

// Redraws the text from character `from` on, after an edit that changed its length from
// oldLength, and blanks the cells that the text no longer reaches.
void Console::redrawEntry(std::size_t from, std::size_t oldLength) {
    Entry& e = *entry_;
    const std::size_t length = e.text.size();
    if (e.cells.size() < length + 1) e.cells.resize(length + 1, Cell{0, 0});
    Page& p = activeRef();
    for (std::size_t j = from; j < length; ++j) {
        if (j < oldLength) {
            // This cell already holds a character of the entry.
            const Cell c = e.cells[j];
            if (c.row >= 1) {
                p.drawCharacter(c.row, c.column, e.text[j]);
                touched();
            }
            if (j + 1 >= oldLength) e.cells[j + 1] = Cell{c.row, c.column + 1};
        } else {
            // A new character at the end: printed like any text, so it wraps and scrolls.
            p.cursorRow = e.cells[j].row;
            p.cursorColumn = e.cells[j].column;
            if (p.cursorColumn > Page::kColumns) lineEnd();
            Page& q = activeRef();
            e.cells[j] = Cell{q.cursorRow, q.cursorColumn};
            q.drawCharacter(q.cursorRow, q.cursorColumn, e.text[j]);
            touched();
            e.cells[j + 1] = Cell{q.cursorRow, q.cursorColumn + 1};
        }
    }
    for (std::size_t j = length; j < oldLength; ++j) {
        const Cell c = e.cells[j];
        if (c.row >= 1) {
            p.drawCharacter(c.row, c.column, ' ');
            touched();
        }
    }
    e.cells.resize(length + 1);
    // The end of a shortened text is the cell right after its last character, not the cell of
    // the first one removed: after a character in column 80 that is column 81 of the same row,
    // so a line end there moves down one row only. An emptied text ends where the entry opened.
    e.cells[length] =
        length == 0 ? e.start : Cell{e.cells[length - 1].row, e.cells[length - 1].column + 1};
}

std::string Console::editLine() {
    Entry e;
    e.start = Cell{activeRef().cursorRow, activeRef().cursorColumn};
    e.cells.push_back(e.start);
    EntryScope scope(*this, e);
    showMark();

    // Types one character at the editing position; false when the text is full.
    auto type = [&](char c) {
        const std::size_t old = e.text.size();
        if (!e.insert && e.position < old) {
            e.text[e.position] = c;
        } else {
            if (old >= kMaxEntryLength) {
                beep();
                return false;
            }
            e.text.insert(e.position, 1, c);
        }
        redrawEntry(e.position, old);
        ++e.position;
        return true;
    };
    auto erase = [&](std::size_t at, std::size_t count) {
        const std::size_t old = e.text.size();
        e.text.erase(at, count);
        redrawEntry(at, old);
    };

    for (;;) {
        while (typeAhead_.empty()) waitForInput();
        const Key k = takeKey();
        hideMark();
        if (!k.isExtended()) {
            const std::uint8_t c = k.code;
            if (c == code::kEnter) break;
            if (c == code::kCtrlC) throw EndRun::interrupted();
            if (c >= 32 && c <= 126) {
                type(static_cast<char>(c));
            } else if (c == code::kBackspace) {
                if (e.position > 0) {
                    --e.position;
                    erase(e.position, 1);
                } else if (!e.text.empty()) {
                    erase(0, 1);
                }
            } else if (c == code::kTab) {
                const std::size_t blanks = 8 - e.position % 8;
                for (std::size_t i = 0; i < blanks && type(' '); ++i) {
                }
            } else if (c == code::kEsc) {
                e.insert = false;
                if (!e.text.empty()) erase(0, e.text.size());
                e.position = 0;
            }
        } else {
            switch (k.scan) {
            case scan::kLeft:
                e.insert = false;
                if (e.position > 0) --e.position;
                break;
            case scan::kRight:
                e.insert = false;
                if (e.position < e.text.size()) {
                    ++e.position;
                } else {
                    type(' ');
                }
                break;
            case scan::kCtrlLeft:
                e.insert = false;
                while (e.position > 0 && !isWordCharacter(e.text[e.position - 1])) --e.position;
                while (e.position > 0 && isWordCharacter(e.text[e.position - 1])) --e.position;
                break;
            case scan::kCtrlRight:
                e.insert = false;
                while (e.position < e.text.size() && isWordCharacter(e.text[e.position])) {
                    ++e.position;
                }
                while (e.position < e.text.size() && !isWordCharacter(e.text[e.position])) {
                    ++e.position;
                }
                break;
            case scan::kHome:
                e.insert = false;
                e.position = 0;
                break;
            case scan::kEnd:
                e.insert = false;
                e.position = e.text.size();
                break;
            case scan::kCtrlEnd:
                e.insert = false;
                if (e.position < e.text.size()) erase(e.position, e.text.size() - e.position);
                break;
            case scan::kDel:
                if (e.position < e.text.size()) erase(e.position, 1);
                break;
            case scan::kIns:
                e.insert = !e.insert;
                break;
            case scan::kUp:
            case scan::kDown:
                beep();
                break;
            default:
                break; // F11, F12, unarmed function keys and other keys change nothing
            }
        }
        showMark();
    }
    // The cursor stands where the editing position was when Enter was pressed.
    const Cell at = e.cells[e.position];
    activeRef().cursorRow = at.row < 1 ? 1 : at.row;
    activeRef().cursorColumn = at.column;
    return e.text;
}

void Console::printFailure(bool overflow) {
    lineEnd();
    if (overflow) printCharacters("Overflow", Ending::kLineEnd);
    printCharacters("Redo from start", Ending::kLineEnd);
}

template <EntryNumber Number>
Number Console::readEntry(std::string_view prompt, bool questionMark, bool stayOnRow) {
    for (;;) {
        printCharacters(prompt);
        if (questionMark) printCharacters("? ");
        const std::string text = editLine();
        if (!stayOnRow) lineEnd();
        const auto r = [&text] {
            if constexpr (std::same_as<Number, float>) {
                return parseSingle(text);
            } else {
                return parseInt16(text);
            }
        }();
        if (r.status == ParseStatus::kOk) return r.value;
        printFailure(r.status == ParseStatus::kOverflow);
    }
}

template float Console::readEntry<float>(std::string_view, bool, bool);
template std::int16_t Console::readEntry<std::int16_t>(std::string_view, bool, bool);

} // namespace tsbox
