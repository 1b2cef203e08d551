#pragma once
// The window's keyboard: SDL's key-down events as neutral key events, for the keyboard rules
// that every front end shares (console/frontend/key_rules.h). A flat table; SDL tells the typed
// character in a text event of its own, so the window feeds both through a SplitKeyInput.
#include <SDL_events.h>

#include "console/frontend/key_rules.h"

namespace tsbox {

// The neutral key of an SDL scan code (the key's place, whatever the layout): the keys the
// program knows by name, the keypad's digits and point, the modifier and lock keys as kOther,
// and every other key as one that may type.
NeutralKey neutralKeyOf(SDL_Scancode scancode);

// The whole event: the left Alt is Alt, the right Alt AltGr; the character is the key's own in
// the user's layout (what makes Ctrl+C Ctrl+C), and what it types follows as text. The Windows
// key is left out: the desktop keeps its combinations before they reach the window.
KeyEvent sdlKeyEvent(const SDL_KeyboardEvent& key);

} // namespace tsbox
