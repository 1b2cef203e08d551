/*
 * Turns an SDL key-down event into the neutral event that the shared key rules read. The scan code
 * picks the key by its place, while the key code gives the character in the user's layout, so the
 * two may disagree about a letter. Nothing is kept between calls; pairing a key with its text is
 * left to the caller.
 */
#include "console/window/sdl_keys.h"

namespace tsbox {

NeutralKey neutralKeyOf(SDL_Scancode sc) {
    // Needs kF1 to kF12 consecutive and in SDL's order: F10 lies 9 past F1, so it becomes kF1 + 9.
    // F13 and above fall through to the default.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
        return static_cast<NeutralKey>(static_cast<int>(NeutralKey::kF1) + (sc - SDL_SCANCODE_F1));
    }
    // SDL numbers keypad 0 after keypad 9, so the zero is outside this range and has its own case.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
        return static_cast<NeutralKey>(static_cast<int>(NeutralKey::kKeypad1) +
                                       (sc - SDL_SCANCODE_KP_1));
    }
    switch (sc) {
    case SDL_SCANCODE_KP_0:
        return NeutralKey::kKeypad0;
    case SDL_SCANCODE_KP_PERIOD:
        return NeutralKey::kKeypadPoint;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
        return NeutralKey::kEnter;
    case SDL_SCANCODE_BACKSPACE:
        return NeutralKey::kBackspace;
    case SDL_SCANCODE_TAB:
        return NeutralKey::kTab;
    case SDL_SCANCODE_ESCAPE:
        return NeutralKey::kEscape;
    case SDL_SCANCODE_HOME:
        return NeutralKey::kHome;
    case SDL_SCANCODE_END:
        return NeutralKey::kEnd;
    case SDL_SCANCODE_UP:
        return NeutralKey::kUp;
    case SDL_SCANCODE_DOWN:
        return NeutralKey::kDown;
    case SDL_SCANCODE_LEFT:
        return NeutralKey::kLeft;
    case SDL_SCANCODE_RIGHT:
        return NeutralKey::kRight;
    case SDL_SCANCODE_PAGEUP:
        return NeutralKey::kPageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return NeutralKey::kPageDown;
    case SDL_SCANCODE_INSERT:
        return NeutralKey::kInsert;
    case SDL_SCANCODE_DELETE:
        return NeutralKey::kDelete;
    case SDL_SCANCODE_PRINTSCREEN:
        return NeutralKey::kPrintScreen;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_MODE:
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK:
    case SDL_SCANCODE_PAUSE:
    case SDL_SCANCODE_APPLICATION:
    case SDL_SCANCODE_UNKNOWN:
        return NeutralKey::kOther;
    // A key not listed above must land here and not in kOther, or a layout's extra letter keys
    // would count as keys that type nothing.
    default:
        return NeutralKey::kTyping;
    }
}

KeyEvent sdlKeyEvent(const SDL_KeyboardEvent& key) {
    const Uint16 mod = key.keysym.mod;
    KeyEvent e;
    e.key = neutralKeyOf(key.keysym.scancode);
    e.modifiers.shift = (mod & KMOD_SHIFT) != 0;
    e.modifiers.ctrl = (mod & KMOD_CTRL) != 0;
    e.modifiers.alt = (mod & KMOD_LALT) != 0;
    e.modifiers.altGr = (mod & KMOD_RALT) != 0;
    const SDL_Keycode sym = key.keysym.sym;
    // Printable ASCII only: SDLK_c gives 99, while Return (13), Delete (127) and F1 (a code with
    // SDL's high scan-code bit set) give 0.
    e.character = sym >= 32 && sym <= 126 ? static_cast<char32_t>(sym) : 0;
    // Set even for keys that type nothing; the window's flush settles a key whose text never
    // comes.
    e.textFollows = true;
    e.repeat = key.repeat != 0;
    return e;
}

} // namespace tsbox
