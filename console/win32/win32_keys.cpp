#include "console/win32/win32_keys.h"

namespace tsbox::win32 {

namespace {

std::optional<std::uint8_t> navigationScan(unsigned virtualKey) {
    switch (virtualKey) {
    case vk::kHome:
        return scan::kHome;
    case vk::kUp:
        return scan::kUp;
    case vk::kPrior:
        return scan::kPageUp;
    case vk::kLeft:
        return scan::kLeft;
    case vk::kRight:
        return scan::kRight;
    case vk::kEnd:
        return scan::kEnd;
    case vk::kDown:
        return scan::kDown;
    case vk::kNext:
        return scan::kPageDown;
    case vk::kInsert:
        return scan::kIns;
    case vk::kDelete:
        return scan::kDel;
    default:
        return std::nullopt;
    }
}

KeyDownAction key(Key k) {
    return KeyDownAction{KeyDownAction::Kind::kKey, k};
}
constexpr KeyDownAction kNothing{};

} // namespace

KeyDownAction mapKeyDown(const KeyDownMessage& m, bool takeEveryKey) {
    // Right Alt is AltGr: its Ctrl and Alt are not the user's.
    const bool ctrl = m.ctrl && !m.altGr;
    const bool alt = m.alt && !m.altGr;
    const unsigned v = m.virtualKey;

    // The window's own keys, with or without Shift, Ctrl or Alt; held down, they act once.
    if (v == vk::kF11 || v == vk::kF12 || v == vk::kSnapshot) {
        if (m.repeat) return KeyDownAction{KeyDownAction::Kind::kSwallow, {}};
        return KeyDownAction{v == vk::kF11 ? KeyDownAction::Kind::kFullScreen
                                           : KeyDownAction::Kind::kSaveScreen,
                             {}};
    }
    if (v >= vk::kF1 && v <= vk::kF10) {
        const int n = static_cast<int>(v - vk::kF1) + 1;
        // Alt+F4 closes the window, as everywhere on the desktop, unless every key is taken.
        if (alt && v == vk::kF4 && !takeEveryKey) {
            return KeyDownAction{KeyDownAction::Kind::kLeaveToDesktop, {}};
        }
        const Modifier mod = alt    ? Modifier::kAlt
                             : ctrl ? Modifier::kCtrl
                             : m.shift ? Modifier::kShift
                                       : Modifier::kNone;
        return key(Key::extended(functionKeyScan(n, mod)));
    }
    switch (v) {
    case vk::kReturn:
        return key(Key::character(code::kEnter));
    case vk::kBack:
        return key(Key::character(code::kBackspace));
    case vk::kTab:
        // Alt+Tab is the desktop's; it never types a Tab.
        return alt ? kNothing : key(Key::character(code::kTab));
    case vk::kEscape:
        return key(Key::character(code::kEsc));
    case vk::kDecimal:
        // The keypad's point is a point whatever the layout says (it may say comma).
        if (!ctrl && !alt) return key(Key::character('.'));
        break;
    case vk::kC:
        // Ctrl+C by the key's meaning in the user's layout; not with AltGr.
        if (ctrl && !alt) return key(Key::character(code::kCtrlC));
        return kNothing;
    default:
        break;
    }
    // The cursor keys, the grey ones and the keypad's with Num Lock off alike; with Ctrl or Alt a
    // keypad digit or point is a cursor key whatever Num Lock says.
    std::optional<std::uint8_t> s = navigationScan(v);
    if (!s && (ctrl || alt)) {
        if (v >= vk::kNumpad0 && v <= vk::kNumpad9) {
            s = keypadCursorScan(static_cast<int>(v - vk::kNumpad0));
        } else if (v == vk::kDecimal) {
            s = keypadCursorScan(10);
        }
    }
    if (!s || alt) return kNothing;
    if (!ctrl) return key(Key::extended(*s));
    if (const auto c = ctrlCursorScan(*s)) return key(Key::extended(*c));
    return kNothing;
}

std::optional<Key> mapCharacter(unsigned code) {
    if (code < 32 || code > 126) return std::nullopt;
    return Key::character(static_cast<std::uint8_t>(code));
}

} // namespace tsbox::win32
