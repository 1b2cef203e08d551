#pragma once
// The page's keyboard: what a browser's keydown event means to the program. A pure mapping, so
// it is tested natively; the page hands it the event's key and code strings and its modifiers.
// Mirrors the window: characters as typed (the user's layout decides them), the editing keys, F1
// to F12 with Shift, Ctrl or Alt, the keypad (its digits are cursor keys when Num Lock is off, or
// with Ctrl); F11 and F12 alone are the page's own commands and never reach the program.
#include <optional>
#include <string_view>

#include "console/keys.h"

namespace tsbox {

// The parts of a KeyboardEvent the mapping reads.
struct BrowserKey {
    std::string_view key;  // KeyboardEvent.key: "a", "Enter", "F1", "ArrowLeft", "Home", ...
    std::string_view code; // KeyboardEvent.code: the physical key, "KeyA", "Numpad7", ...
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

struct PageKey {
    enum class Kind {
        kNotTaken,   // left to the browser (its shortcuts, keys the program has no use for)
        kKeystroke,  // a keystroke for the program
        kFullScreen, // the screen full screen, or back
        kSaveScreen, // the screen saved as a picture
    };
    Kind kind = Kind::kNotTaken;
    Key key{};

    bool taken() const { return kind != Kind::kNotTaken; }
    friend bool operator==(const PageKey&, const PageKey&) = default;
};

PageKey mapBrowserKey(const BrowserKey& event);

} // namespace tsbox
