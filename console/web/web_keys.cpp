#include "console/web/web_keys.h"

namespace tsbox {

namespace {

PageKey keystroke(Key k) {
    return PageKey{PageKey::Kind::kKeystroke, k};
}

constexpr PageKey kNotTaken{};

// F1..F12 from the key's name, 0 for any other key.
int functionKeyNumberOf(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
    int n = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    if (key[1] == '0') return 0;
    return n >= 1 && n <= 12 ? n : 0;
}

// The cursor keys by their names.
std::optional<std::uint8_t> navigationScan(std::string_view key) {
    struct Named {
        std::string_view name;
        std::uint8_t scan;
    };
    static constexpr Named kNamed[] = {
        {"Home", scan::kHome},      {"ArrowUp", scan::kUp},        {"PageUp", scan::kPageUp},
        {"ArrowLeft", scan::kLeft}, {"ArrowRight", scan::kRight},  {"End", scan::kEnd},
        {"ArrowDown", scan::kDown}, {"PageDown", scan::kPageDown}, {"Insert", scan::kIns},
        {"Delete", scan::kDel},
    };
    for (const Named& n : kNamed) {
        if (n.name == key) return n.scan;
    }
    return std::nullopt;
}

// The keypad key (its digit, 10 for the point) a physical key is, or -1.
int keypadKeyOf(std::string_view code) {
    if (code == "NumpadDecimal") return 10;
    if (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '0' && code[6] <= '9') {
        return code[6] - '0';
    }
    return -1;
}

// The one printable ASCII character a key types, if that is what it does.
std::optional<std::uint8_t> printable(std::string_view key) {
    if (key.size() != 1) return std::nullopt;
    const auto c = static_cast<unsigned char>(key[0]);
    if (c < 32 || c > 126) return std::nullopt;
    return c;
}

} // namespace

PageKey mapBrowserKey(const BrowserKey& e) {
    // The system's and the browser's own shortcuts (Cmd, the Windows key) stay theirs.
    if (e.meta) return kNotTaken;

    if (const int n = functionKeyNumberOf(e.key)) {
        const Modifier m = e.alt     ? Modifier::kAlt
                           : e.ctrl  ? Modifier::kCtrl
                           : e.shift ? Modifier::kShift
                                     : Modifier::kNone;
        if (m == Modifier::kNone && n == 11) return PageKey{PageKey::Kind::kFullScreen, {}};
        if (m == Modifier::kNone && n == 12) return PageKey{PageKey::Kind::kSaveScreen, {}};
        return keystroke(Key::extended(functionKeyScan(n, m)));
    }
    if (e.key == "PrintScreen") return PageKey{PageKey::Kind::kSaveScreen, {}};

    if (e.key == "Enter") return keystroke(Key::character(code::kEnter));
    if (e.key == "Backspace") return keystroke(Key::character(code::kBackspace));
    if (e.key == "Escape") return keystroke(Key::character(code::kEsc));
    // Ctrl+Tab and Alt+Tab switch tabs and windows.
    if (e.key == "Tab") {
        return e.ctrl || e.alt ? kNotTaken : keystroke(Key::character(code::kTab));
    }

    // Ctrl with both hands on Ctrl and Alt is AltGr on some systems: its characters are wanted.
    const bool altGraph = e.ctrl && e.alt;
    // Ctrl+C by the key's meaning in the user's layout.
    if (e.ctrl && !e.alt && (e.key == "c" || e.key == "C")) {
        return keystroke(Key::character(code::kCtrlC));
    }

    std::optional<std::uint8_t> s = navigationScan(e.key);
    // With Ctrl a keypad digit is a cursor key whatever Num Lock says.
    if (!s && e.ctrl && !e.alt) s = keypadCursorScan(keypadKeyOf(e.code));
    if (s) {
        if (e.alt) return kNotTaken; // Alt+Left is the browser's Back
        if (!e.ctrl) return keystroke(Key::extended(*s));
        if (const auto c = ctrlCursorScan(*s)) return keystroke(Key::extended(*c));
        return kNotTaken;
    }

    if ((e.ctrl || e.alt) && !altGraph) return kNotTaken;
    if (const auto c = printable(e.key)) {
        // The keypad's decimal key is a point whatever the layout says (it may say comma).
        if (keypadKeyOf(e.code) == 10) return keystroke(Key::character('.'));
        return keystroke(Key::character(*c));
    }
    return kNotTaken;
}

} // namespace tsbox
