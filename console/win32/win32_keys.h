#pragma once
// The Windows window's keyboard: what a key-down message of the window (WM_KEYDOWN,
// WM_SYSKEYDOWN) means, decided from its virtual-key code, its extended-key flag and the state of
// Shift, Ctrl and Alt. Plain code without Windows' headers, so it is tested on every build.
// Characters come from the window's WM_CHAR messages: only the codes 32 ... 126 are typed.
#include <cstdint>
#include <optional>

#include "console/keys.h"

namespace tsbox::win32 {

// Windows' virtual-key codes that the window knows (as winuser.h numbers them).
namespace vk {
inline constexpr unsigned kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kShift = 0x10,
                          kControl = 0x11, kMenu = 0x12, kEscape = 0x1B, kPrior = 0x21,
                          kNext = 0x22, kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26,
                          kRight = 0x27, kDown = 0x28, kSnapshot = 0x2C, kInsert = 0x2D,
                          kDelete = 0x2E, kC = 0x43, kNumpad0 = 0x60, kNumpad9 = 0x69,
                          kDecimal = 0x6E, kF1 = 0x70, kF4 = 0x73, kF10 = 0x79, kF11 = 0x7A,
                          kF12 = 0x7B;
} // namespace vk

struct KeyDownMessage {
    unsigned virtualKey = 0;
    bool repeat = false; // the key was already down (an automatic repeat)
    bool shift = false;
    bool ctrl = false;
    bool alt = false;   // either Alt key
    bool altGr = false; // right Alt, which Windows reports as Ctrl+Alt too
};

// What a key-down message does.
struct KeyDownAction {
    enum class Kind {
        kNothing,        // no keystroke; a character may still come with WM_CHAR
        kKey,            // the keystroke key, for the program; its WM_CHAR is not typed
        kFullScreen,     // F11: full screen on or off
        kSaveScreen,     // F12, PrintScreen: the screen as a picture
        kLeaveToDesktop, // the desktop's own (Alt+F4 unless the keyboard is taken)
        kSwallow,        // nothing at all, and not the desktop's either (a held F11 or F12)
    };
    Kind kind = Kind::kNothing;
    Key key{};
    friend constexpr bool operator==(const KeyDownAction&, const KeyDownAction&) = default;
};

// takeEveryKey: --grab-keyboard, under which Alt+F4 reaches the program too.
KeyDownAction mapKeyDown(const KeyDownMessage& message, bool takeEveryKey);

// The character a WM_CHAR message types: the codes 32 ... 126 only.
std::optional<Key> mapCharacter(unsigned code);

} // namespace tsbox::win32
