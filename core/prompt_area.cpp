/*
 * Takes numbers and single keys from the user in the prompt rows and stores them in the design
 * state. An entry is stored and followed by a service point before the code here looks at it, so a
 * function key handler may run in between. Zero stands for an empty line, so a typed 0 can't
 * replace a kept value.
 */
#include "core/prompt_area.h"

#include <string>

#include "core/session.h"

namespace tsbox {

void clearPromptArea(Session& s) {
    Console& c = s.console;
    c.moveCursor(20, 1);
    // Each text after the first does not fit in the one column left, so it starts on the next
    // row: columns 1..79 of rows 20..24 are blanked and nothing scrolls.
    const std::string blanks(79, ' ');
    for (int i = 0; i < 5; ++i) c.printText(blanks);
    c.moveCursor(20, 1);
}

void enterKeepingPrevious(Session& s, int row, std::string_view prompt, int echoColumn,
                          std::string_view format, float& entry, float& kept) {
    for (;;) {
        s.readNumber(entry, prompt, false, false);
        if (entry != 0.0f) {
            kept = entry;
            return;
        }
        if (kept != 0.0f) {
            s.console.moveCursor(row, echoColumn);
            s.console.printFormatted(format, kept, Ending::kLineEnd);
            return;
        }
        // Back to column 1 of the same row, so the repeated prompt overwrites the last one instead
        // of moving down the prompt area.
        s.console.moveCursor(row, 1);
    }
}

void enterKeepingPreviousSameLine(Session& s, std::string_view prompt, std::string_view format,
                                  float& entry, float& kept) {
    s.readNumber(entry, prompt, false, true);
    if (entry == 0.0f) {
        s.console.printFormatted(format, kept);
    } else {
        kept = entry;
    }
}

void enterAccuracy(Session& s) {
    DesignState& d = s.state;
    s.servicePoint();
    s.console.moveCursor(24, 1);
    s.servicePoint();
    s.readNumber(d.accuracy, "Accuracy of graph (0-20) 20 is default ", false, true);
    if (d.accuracy == 0) {
        d.accuracy = 20;
        s.console.printNumber(d.accuracy);
    }
    s.servicePoint();
    // A higher accuracy means a smaller column step: 20 gives 1 and 1 gives 20. Entries past 20 go
    // through as they are, 21 giving 0 and 22 giving -1.
    d.plotStep = static_cast<std::int16_t>(21 - d.accuracy);
}

void awaitContinuation(Session& s, std::string_view prompt, OtherKeys otherKeys) {
    s.console.printText(prompt);
    for (;;) {
        s.servicePoint();
        s.state.lastKey = s.console.pollKey();
        const std::string& key = s.state.lastKey;
        if (key == "d" || key == "D") return;
        if (key.empty()) {
            // No key yet: wait for input, then pass the service point again before the next poll.
            s.console.waitForInput();
            continue;
        }
        if (key == "\r" || otherKeys == OtherKeys::kLeave) break;
    }
    clearPromptArea(s);
    backToMainLoop();
}

} // namespace tsbox
