#pragma once
// The Console: the two-page 720 x 348 screen with its 80 x 25 text grid, text and point output,
// the number formats, and the keyboard (type-ahead, entry lines, the key poll, the capture of
// armed function keys). It knows nothing of windows or scripts: a Presentation shows its visible
// page and feeds it keystrokes. It knows nothing of what the function keys do either: an armed
// key's press is handed to a FunctionKeySink.
#include <concepts>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "console/page.h"
#include "console/presentation.h"

namespace tsbox {

// A request outside the screen's ranges (row, column, page): a fault of the caller.
class ConsoleFault : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// Thrown to end the run; caught by the program's entry, which gives the process its exit status
// for how the run ended (runGuarded, core/program.h). Like going back to the main loop it is
// control flow, not a failure, so it is no std::exception: a front end's catch of failures
// never mistakes the end of a run for a fault.
struct EndRun {
    enum class How : std::uint8_t {
        kFinished, // F10, or the front end closed the run (the window closed, the script ran out)
        kInterrupted, // Ctrl+C in an entry line
        kSignal,      // the front end was sent a signal that ends it
        kFailed,      // the front end's own input or output failed; it names the status
    };
    How how = How::kFinished;
    int signal = 0;      // kSignal: the signal's number
    int status = 0;      // kFailed: the front end's status for it
    std::string message; // kFailed: what failed, for the error stream

    static EndRun finished() { return {}; }
    static EndRun interrupted() { return {How::kInterrupted, 0, 0, {}}; }
    static EndRun bySignal(int n) { return {How::kSignal, n, 0, {}}; }
    static EndRun failed(int status, std::string message) {
        return {How::kFailed, 0, status, std::move(message)};
    }
};

// Receives the presses of armed function keys, at the moment they happen.
class FunctionKeySink {
  public:
    virtual ~FunctionKeySink() = default;
    virtual void functionKeyPressed(int key) = 0; // 1..10
};

enum class Ending { kNone, kLineEnd };

// The two kinds of number an entry line reads: a single, or a 16-bit integer.
template <class T>
concept EntryNumber = std::same_as<T, float> || std::same_as<T, std::int16_t>;

class Console {
  public:
    static constexpr std::size_t kTypeAheadCapacity = 4096;
    static constexpr std::size_t kMaxEntryLength = 255;

    explicit Console(Presentation& presentation) : presentation_(&presentation) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // --- Screen and text output ---
    void selectPages(int active, int visible);
    void clearActivePage();
    void moveCursor(int row, int column);
    // Prints under the fit rule: a text longer than the room left on the row starts on the next
    // row, unless the cursor is in column 1.
    void printText(std::string_view text, Ending ending = Ending::kNone);
    // Prints character by character, without the fit rule.
    void printCharacters(std::string_view text, Ending ending = Ending::kNone);
    void lineEnd();
    void plotPoint(int x, int y, int colour = 1);
    void plotPoint(float x, float y, int colour = 1);

    // --- Number formats ---
    void printNumber(float value, Ending ending = Ending::kNone);
    void printNumber(std::int16_t value, Ending ending = Ending::kNone);
    void printFormatted(std::string_view format, float value, Ending ending = Ending::kNone);

    // --- Keyboard ---
    // An entry line: the prompt (and "? " with questionMark), the text typed until Enter, a line
    // end unless stayOnRow, and "Redo from start" until the text reads as a Number.
    template <EntryNumber Number>
    Number readEntry(std::string_view prompt, bool questionMark, bool stayOnRow);
    float readNumber(std::string_view prompt, bool questionMark, bool stayOnRow) {
        return readEntry<float>(prompt, questionMark, stayOnRow);
    }
    std::int16_t readInteger(std::string_view prompt, bool questionMark, bool stayOnRow) {
        return readEntry<std::int16_t>(prompt, questionMark, stayOnRow);
    }
    // Empty when no key waits; one character for a character key; code 0 then the scan code for
    // an extended key. Never waits.
    std::string pollKey();
    void armFunctionKey(int key);
    void setFunctionKeySink(FunctionKeySink* sink) { sink_ = sink; }

    // Blocks until input arrives (through the presentation).
    void waitForInput() { presentation_->waitForInput(*this); }
    // Takes in input that already arrived; never blocks.
    void pollInput() { presentation_->pollInput(*this); }

    // --- The presentation's side ---
    // A key went down (also an automatic repeat). Armed function keys go to the sink, everything
    // else to the type-ahead; a key that finds the type-ahead full is refused with a beep.
    void keyDown(Key key);
    void beep() { presentation_->beep(); }
    bool inGraphics() const { return inGraphics_; }
    int activePage() const { return active_; }
    int visiblePage() const { return visible_; }
    const Page& page(int n) const;
    // Grows whenever what the visible page shows may have changed.
    std::uint64_t visibleVersion() const { return visibleVersion_; }
    std::size_t typeAheadSize() const { return typeAhead_.size(); }

    // Cursor of the active page (column 81: past the end of the row).
    int cursorRow() const { return activeRef().cursorRow; }
    int cursorColumn() const { return activeRef().cursorColumn; }

  private:
    struct Cell {
        int row;
        int column; // 81: past the end of the row
    };
    struct Entry;
    class EntryScope;
    std::string editLine();
    void printFailure(bool overflow);
    void redrawEntry(std::size_t from, std::size_t oldLength);
    void showMark();
    void hideMark();
    void shiftEntryCells();
    void printCharacter(char c);
    void scrollActive();
    void touched() {
        if (active_ == visible_) ++visibleVersion_;
    }
    Page& activeRef() { return pages_[active_]; }
    const Page& activeRef() const { return pages_[active_]; }
    Key takeKey();

    Presentation* presentation_;
    FunctionKeySink* sink_ = nullptr;
    Page pages_[2];
    int active_ = 0;
    int visible_ = 0;
    bool inGraphics_ = false;
    std::uint64_t visibleVersion_ = 0;
    std::deque<Key> typeAhead_;
    bool armed_[11] = {};
    Entry* entry_ = nullptr; // the open entry line, told about scrolls
};

extern template float Console::readEntry<float>(std::string_view, bool, bool);
extern template std::int16_t Console::readEntry<std::int16_t>(std::string_view, bool, bool);

} // namespace tsbox
