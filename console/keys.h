#pragma once
// Keystrokes as the program sees them: a character with its code 1..255, or an extended key (a
// key that gives no character) identified by its PC keyboard scan code.
#include <cstdint>
#include <optional>

namespace tsbox {

struct Key {
    std::uint8_t code = 0; // character code 1..255; 0 for an extended key
    std::uint8_t scan = 0; // scan code of an extended key (0 for a character)

    static constexpr Key character(std::uint8_t c) { return Key{c, 0}; }
    static constexpr Key extended(std::uint8_t s) { return Key{0, s}; }
    constexpr bool isExtended() const { return code == 0; }
    friend constexpr bool operator==(Key, Key) = default;
};

// Character codes with a meaning of their own.
namespace code {
inline constexpr std::uint8_t kCtrlC = 3;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;
} // namespace code

// PC keyboard scan codes of the extended keys.
namespace scan {
inline constexpr std::uint8_t kF1 = 59; // F1..F10 are 59..68
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kShiftF1 = 84; // Shift+F1..F10 are 84..93
inline constexpr std::uint8_t kCtrlF1 = 94;  // Ctrl+F1..F10 are 94..103
inline constexpr std::uint8_t kAltF1 = 104;  // Alt+F1..F10 are 104..113
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlPageDown = 118;
inline constexpr std::uint8_t kCtrlHome = 119;
inline constexpr std::uint8_t kCtrlPageUp = 132;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kShiftF11 = 135;
inline constexpr std::uint8_t kShiftF12 = 136;
inline constexpr std::uint8_t kCtrlF11 = 137;
inline constexpr std::uint8_t kCtrlF12 = 138;
inline constexpr std::uint8_t kAltF11 = 139;
inline constexpr std::uint8_t kAltF12 = 140;
} // namespace scan

enum class Modifier { kNone, kShift, kCtrl, kAlt };

// Scan code of function key n (1..12) pressed with the given modifier.
constexpr std::uint8_t functionKeyScan(int n, Modifier m) {
    if (n >= 11) {
        const int i = n - 11;
        switch (m) {
        case Modifier::kNone:
            return static_cast<std::uint8_t>(scan::kF11 + i);
        case Modifier::kShift:
            return static_cast<std::uint8_t>(scan::kShiftF11 + i);
        case Modifier::kCtrl:
            return static_cast<std::uint8_t>(scan::kCtrlF11 + i);
        case Modifier::kAlt:
            return static_cast<std::uint8_t>(scan::kAltF11 + i);
        }
    }
    const int i = n - 1;
    switch (m) {
    case Modifier::kNone:
        return static_cast<std::uint8_t>(scan::kF1 + i);
    case Modifier::kShift:
        return static_cast<std::uint8_t>(scan::kShiftF1 + i);
    case Modifier::kCtrl:
        return static_cast<std::uint8_t>(scan::kCtrlF1 + i);
    case Modifier::kAlt:
        return static_cast<std::uint8_t>(scan::kAltF1 + i);
    }
    return 0;
}

// The function key 1..10 that an extended key is (with or without Shift, Ctrl or Alt), if any.
constexpr std::optional<int> functionKeyNumber(Key k) {
    if (!k.isExtended()) return std::nullopt;
    const int s = k.scan;
    if (s >= scan::kF1 && s < scan::kF1 + 10) return s - scan::kF1 + 1;
    if (s >= scan::kShiftF1 && s < scan::kAltF1 + 10) return (s - scan::kShiftF1) % 10 + 1;
    return std::nullopt;
}

// The cursor key a keypad key is when Num Lock is off, as on the PC: the digits 0..9, and 10 for
// the decimal point (Del).
constexpr std::optional<std::uint8_t> keypadCursorScan(int keypadKey) {
    constexpr std::uint8_t kByDigit[11] = {
        scan::kIns,   scan::kEnd,  scan::kDown, scan::kPageDown, scan::kLeft, 0,
        scan::kRight, scan::kHome, scan::kUp,   scan::kPageUp,   scan::kDel};
    if (keypadKey < 0 || keypadKey > 10 || kByDigit[keypadKey] == 0) return std::nullopt;
    return kByDigit[keypadKey];
}

// The Ctrl form of a cursor key, where the PC keyboard has one.
constexpr std::optional<std::uint8_t> ctrlCursorScan(std::uint8_t s) {
    switch (s) {
    case scan::kLeft:
        return scan::kCtrlLeft;
    case scan::kRight:
        return scan::kCtrlRight;
    case scan::kEnd:
        return scan::kCtrlEnd;
    case scan::kHome:
        return scan::kCtrlHome;
    case scan::kPageDown:
        return scan::kCtrlPageDown;
    case scan::kPageUp:
        return scan::kCtrlPageUp;
    default:
        return std::nullopt;
    }
}

} // namespace tsbox
