#pragma once
// The page's keyboard: a browser's keydown event as a neutral key event, for the keyboard rules
// that every front end shares (console/frontend/key_rules.h). A flat table, so it is tested
// natively; the page hands it the event's key and code strings, its modifiers and its repeat.
#include <string_view>

#include "console/frontend/key_rules.h"

namespace tsbox {

// The parts of a KeyboardEvent the table reads.
struct BrowserKey {
    std::string_view key;  // KeyboardEvent.key: "a", "Enter", "F1", "ArrowLeft", "Home", ...
    std::string_view code; // KeyboardEvent.code: the physical key, "KeyA", "Numpad7", ...
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool repeat = false;
};

// The key by its name, the keypad by its code (the browser names a keypad key by what it does:
// "Home" for the keypad's 7 with Num Lock off); the character is the key's name when that is one
// character. A browser reports AltGr as Ctrl and Alt on Windows; the rules count them so.
KeyEvent browserKeyEvent(const BrowserKey& event);

} // namespace tsbox
