// The window's flat key table: SDL's scan codes and modifier flags to neutral key events.
#include "console/window/sdl_keys.h"

#include <gtest/gtest.h>

namespace tsbox {
namespace {

// Builds a key-down event by hand, so the tests need no window or SDL start-up. The scan code and
// key code are given separately because a layout may pair them in any way; fields not set here
// stay zero.
SDL_KeyboardEvent sdlKey(SDL_Scancode sc, SDL_Keycode sym, Uint16 mod = KMOD_NONE,
                         Uint8 repeat = 0) {
    SDL_KeyboardEvent k{};
    k.type = SDL_KEYDOWN;
    k.state = SDL_PRESSED;
    k.repeat = repeat;
    k.keysym.scancode = sc;
    k.keysym.sym = sym;
    k.keysym.mod = mod;
    return k;
}

// The rows for F1, F12, keypad 1 and keypad 9 pin both ends of the two ranges computed by offset,
// so a shifted enumerator shows up here. Keypad plus and the extra key of non-US keyboards check
// that an unlisted key still types.
TEST(WindowKeys, ScanCodesToNeutralKeys) {
    const struct {
        SDL_Scancode sc;
        NeutralKey key;
    } cases[] = {
        {SDL_SCANCODE_F1, NeutralKey::kF1},
        {SDL_SCANCODE_F10, NeutralKey::kF10},
        {SDL_SCANCODE_F12, NeutralKey::kF12},
        {SDL_SCANCODE_RETURN, NeutralKey::kEnter},
        {SDL_SCANCODE_KP_ENTER, NeutralKey::kEnter},
        {SDL_SCANCODE_BACKSPACE, NeutralKey::kBackspace},
        {SDL_SCANCODE_TAB, NeutralKey::kTab},
        {SDL_SCANCODE_ESCAPE, NeutralKey::kEscape},
        {SDL_SCANCODE_HOME, NeutralKey::kHome},
        {SDL_SCANCODE_END, NeutralKey::kEnd},
        {SDL_SCANCODE_UP, NeutralKey::kUp},
        {SDL_SCANCODE_DOWN, NeutralKey::kDown},
        {SDL_SCANCODE_LEFT, NeutralKey::kLeft},
        {SDL_SCANCODE_RIGHT, NeutralKey::kRight},
        {SDL_SCANCODE_PAGEUP, NeutralKey::kPageUp},
        {SDL_SCANCODE_PAGEDOWN, NeutralKey::kPageDown},
        {SDL_SCANCODE_INSERT, NeutralKey::kInsert},
        {SDL_SCANCODE_DELETE, NeutralKey::kDelete},
        {SDL_SCANCODE_PRINTSCREEN, NeutralKey::kPrintScreen},
        {SDL_SCANCODE_KP_0, NeutralKey::kKeypad0},
        {SDL_SCANCODE_KP_1, NeutralKey::kKeypad1},
        {SDL_SCANCODE_KP_9, NeutralKey::kKeypad9},
        {SDL_SCANCODE_KP_PERIOD, NeutralKey::kKeypadPoint},
        {SDL_SCANCODE_KP_PLUS, NeutralKey::kTyping},
        {SDL_SCANCODE_A, NeutralKey::kTyping},
        {SDL_SCANCODE_SPACE, NeutralKey::kTyping},
        {SDL_SCANCODE_NONUSBACKSLASH, NeutralKey::kTyping},
        {SDL_SCANCODE_LSHIFT, NeutralKey::kOther},
        {SDL_SCANCODE_RALT, NeutralKey::kOther},
        {SDL_SCANCODE_LGUI, NeutralKey::kOther},
        {SDL_SCANCODE_NUMLOCKCLEAR, NeutralKey::kOther},
    };
    for (const auto& c : cases) {
        // The scan code's name is added to a failure, as the loop would otherwise not tell which
        // row failed.
        EXPECT_EQ(neutralKeyOf(c.sc), c.key) << SDL_GetScancodeName(c.sc);
    }
}

TEST(WindowKeys, ModifiersTheCharacterAndRepeat) {
    // Left Alt is Alt, right Alt AltGr; either Ctrl and either Shift count.
    KeyEvent e = sdlKeyEvent(sdlKey(SDL_SCANCODE_F5, SDLK_F5, KMOD_LALT));
    EXPECT_TRUE(e.modifiers.alt);
    EXPECT_FALSE(e.modifiers.altGr);
    // The mirror case: a right Alt that also set alt would turn AltGr characters into Alt
    // shortcuts.
    e = sdlKeyEvent(sdlKey(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT));
    EXPECT_FALSE(e.modifiers.alt);
    EXPECT_TRUE(e.modifiers.altGr);
    // One right-hand and one left-hand modifier together show that the masks cover both sides and
    // do not disturb each other.
    e = sdlKeyEvent(sdlKey(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_RCTRL | KMOD_LSHIFT));
    EXPECT_TRUE(e.modifiers.ctrl);
    EXPECT_TRUE(e.modifiers.shift);
    // The conversion never sets meta, so this holds the default of a fresh KeyEvent.
    EXPECT_FALSE(e.modifiers.meta);
    // The key's own character in the layout: Ctrl+C on a Dvorak layout is the key marked I.
    e = sdlKeyEvent(sdlKey(SDL_SCANCODE_I, SDLK_c, KMOD_LCTRL));
    // The key stays kTyping although Ctrl is down: modifiers do not change the neutral key, only
    // what the rules make of it.
    EXPECT_EQ(e.key, NeutralKey::kTyping);
    EXPECT_EQ(e.character, U'c');
    EXPECT_TRUE(e.textFollows);
    // Runs the event through the shared rules: the character c with Ctrl gives the Ctrl+C
    // keystroke, though the scan code says I.
    EXPECT_EQ(meaningOf(e), KeyMeaning::keystroke(Key::character(code::kCtrlC)));
    // SDLK_F1 is far above 126, so it must give 0 and not a cut-down character.
    EXPECT_EQ(sdlKeyEvent(sdlKey(SDL_SCANCODE_F1, SDLK_F1)).character, 0u);
    // Held down.
    EXPECT_FALSE(sdlKeyEvent(sdlKey(SDL_SCANCODE_F12, SDLK_F12)).repeat);
    // The fourth argument is SDL's repeat count; anything but zero marks the event as a repeat.
    e = sdlKeyEvent(sdlKey(SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, 1));
    EXPECT_TRUE(e.repeat);
    // A repeated F12 means nothing to the rules, so holding the key down does not act again and
    // again.
    EXPECT_EQ(meaningOf(e), KeyMeaning::nothing());
}

} // namespace
} // namespace tsbox
