// The page's flat table, browser keydown events to neutral key events, read through the shared
// keyboard rules: the page's keystrokes, its commands and what it leaves to the browser.
#include "console/web/web_keys.h"

#include <gtest/gtest.h>

#include "tests/support/key_meanings.h"
#include <string>
#include <vector>

namespace tsbox {
namespace {

enum Mods { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8, kRepeat = 16 };

struct Case {
    const char* key;
    const char* code;
    int mods;
    KeyMeaning expected;
};

using namespace test_support;

void expectMapped(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const BrowserKey e{c.key,
                           c.code,
                           (c.mods & kShift) != 0,
                           (c.mods & kCtrl) != 0,
                           (c.mods & kAlt) != 0,
                           (c.mods & kMeta) != 0,
                           (c.mods & kRepeat) != 0};
        const KeyMeaning got = meaningOf(browserKeyEvent(e));
        EXPECT_EQ(got, c.expected)
            << "key \"" << c.key << "\" code \"" << c.code << "\" mods " << c.mods << ": "
            << describe(got) << ", expected " << describe(c.expected);
    }
}

TEST(BrowserKeys, CharactersAsTheLayoutTypesThem) {
    expectMapped({
        {"7", "Digit7", kNone, ch('7')},
        {"a", "KeyA", kNone, ch('a')},
        {"D", "KeyD", kShift, ch('D')},
        {" ", "Space", kNone, ch(' ')},
        {".", "Period", kNone, ch('.')},
        {"<", "IntlBackslash", kNone, ch('<')},
        {"~", "Backquote", kShift, ch('~')},
        {"z", "KeyY", kNone, ch('z')},        // a German layout: the key's meaning, not its place
        {"@", "KeyQ", kCtrl | kAlt, ch('@')}, // AltGr+Q on a German layout under Windows
        {"é", "Digit2", kNone, kLeft},        // beyond ASCII: the program types none
        {"Dead", "BracketLeft", kNone, kLeft},
        {"Process", "KeyA", kNone, kLeft}, // an input method composing
        {"Unidentified", "", kNone, kLeft},
        {"Shift", "ShiftLeft", kShift, kLeft},
        {"Control", "ControlLeft", kCtrl, kLeft},
    });
}

TEST(BrowserKeys, ControlAndAltCombinationsTypeNoCharacter) {
    expectMapped({
        {"c", "KeyC", kCtrl, ch(code::kCtrlC)},
        {"C", "KeyC", kCtrl | kShift, ch(code::kCtrlC)},
        {"c", "KeyI", kCtrl, ch(code::kCtrlC)}, // Dvorak: Ctrl+C by meaning
        {"w", "KeyW", kCtrl, kLeft},            // the browser's: close the tab
        {"t", "KeyT", kCtrl, kLeft},
        {"n", "KeyN", kCtrl, kLeft},
        {"r", "KeyR", kCtrl, kLeft},
        {"f", "KeyF", kAlt, kLeft},
        {"7", "Digit7", kAlt, kLeft},
        {"c", "KeyC", kMeta, kLeft}, // Cmd+C copies
        {"a", "KeyA", kMeta, kLeft},
    });
}

TEST(BrowserKeys, EditingKeys) {
    expectMapped({
        {"Enter", "Enter", kNone, ch(code::kEnter)},
        {"Enter", "NumpadEnter", kNone, ch(code::kEnter)},
        {"Backspace", "Backspace", kNone, ch(code::kBackspace)},
        {"Tab", "Tab", kNone, ch(code::kTab)},
        {"Tab", "Tab", kShift, ch(code::kTab)},
        {"Tab", "Tab", kCtrl, kLeft}, // switches tabs
        {"Tab", "Tab", kAlt, kLeft},  // switches windows
        {"Escape", "Escape", kNone, ch(code::kEsc)},
        {"Home", "Home", kNone, ext(scan::kHome)},
        {"End", "End", kNone, ext(scan::kEnd)},
        {"ArrowLeft", "ArrowLeft", kNone, ext(scan::kLeft)},
        {"ArrowRight", "ArrowRight", kNone, ext(scan::kRight)},
        {"ArrowUp", "ArrowUp", kNone, ext(scan::kUp)},
        {"ArrowDown", "ArrowDown", kNone, ext(scan::kDown)},
        {"PageUp", "PageUp", kNone, ext(scan::kPageUp)},
        {"PageDown", "PageDown", kNone, ext(scan::kPageDown)},
        {"Insert", "Insert", kNone, ext(scan::kIns)},
        {"Delete", "Delete", kNone, ext(scan::kDel)},
        {"ArrowLeft", "ArrowLeft", kShift, ext(scan::kLeft)},
        {"ArrowLeft", "ArrowLeft", kCtrl, ext(scan::kCtrlLeft)},
        {"ArrowRight", "ArrowRight", kCtrl, ext(scan::kCtrlRight)},
        {"End", "End", kCtrl, ext(scan::kCtrlEnd)},
        {"Home", "Home", kCtrl, ext(scan::kCtrlHome)},
        {"PageUp", "PageUp", kCtrl, ext(scan::kCtrlPageUp)},
        {"PageDown", "PageDown", kCtrl, ext(scan::kCtrlPageDown)},
        {"ArrowUp", "ArrowUp", kCtrl, kLeft}, // no Ctrl form on the PC
        {"Delete", "Delete", kCtrl, kLeft},
        {"ArrowLeft", "ArrowLeft", kAlt, kLeft}, // the browser's Back
        {"Home", "Home", kAlt, kLeft},
    });
}

TEST(BrowserKeys, FunctionKeysWithTheirModifiers) {
    expectMapped({
        {"F1", "F1", kNone, ext(scan::kF1)},
        {"F10", "F10", kNone, ext(scan::kF1 + 9)},
        {"F1", "F1", kShift, ext(scan::kShiftF1)},
        {"F2", "F2", kCtrl, ext(scan::kCtrlF1 + 1)},
        {"F5", "F5", kAlt, ext(scan::kAltF1 + 4)},
        {"F10", "F10", kCtrl | kShift, ext(scan::kCtrlF1 + 9)}, // Alt, then Ctrl, then Shift
        {"F3", "F3", kAlt | kCtrl, ext(scan::kAltF1 + 2)},
        {"F1", "F1", kMeta, kLeft},
        {"F13", "F13", kNone, kLeft},
        {"F0", "", kNone, kLeft},
        {"F01", "", kNone, kLeft},
        {"F", "KeyF", kShift, ch('F')},
    });
}

TEST(BrowserKeys, TheTwoPageCommands) {
    expectMapped({
        {"F11", "F11", kNone, kFull},
        {"F12", "F12", kNone, kSave},
        {"PrintScreen", "PrintScreen", kNone, kSave},
        // With Shift, Ctrl or Alt too, as in the window: F11 and F12 never reach the program.
        {"F11", "F11", kShift, kFull},
        {"F12", "F12", kCtrl, kSave},
        {"F12", "F12", kAlt, kSave},
        // Held down, they act once; the browser still does not get them.
        {"F11", "F11", kRepeat, KeyMeaning::nothing()},
        {"F12", "F12", kRepeat, KeyMeaning::nothing()},
        {"F1", "F1", kRepeat, ext(scan::kF1)},
    });
}

TEST(BrowserKeys, TheKeypad) {
    expectMapped({
        // Num Lock on: the browser says which character.
        {"7", "Numpad7", kNone, ch('7')},
        {"0", "Numpad0", kNone, ch('0')},
        {".", "NumpadDecimal", kNone, ch('.')},
        {",", "NumpadDecimal", kNone, ch('.')}, // a point whatever the layout says
        {"+", "NumpadAdd", kNone, ch('+')},
        {"-", "NumpadSubtract", kNone, ch('-')},
        {"*", "NumpadMultiply", kNone, ch('*')},
        {"/", "NumpadDivide", kNone, ch('/')},
        // Num Lock off: cursor keys.
        {"Home", "Numpad7", kNone, ext(scan::kHome)},
        {"ArrowLeft", "Numpad4", kNone, ext(scan::kLeft)},
        {"Insert", "Numpad0", kNone, ext(scan::kIns)},
        {"Delete", "NumpadDecimal", kNone, ext(scan::kDel)},
        {"Clear", "Numpad5", kNone, kLeft},
        // With Ctrl a keypad digit is a cursor key whatever Num Lock says.
        {"4", "Numpad4", kCtrl, ext(scan::kCtrlLeft)},
        {"1", "Numpad1", kCtrl, ext(scan::kCtrlEnd)},
        {"8", "Numpad8", kCtrl, kLeft},
        {"7", "Numpad7", kAlt, kLeft},
    });
}

} // namespace
} // namespace tsbox
