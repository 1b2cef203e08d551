// The keyboard rules every front end shares: neutral key events to keystrokes, the front end's
// commands, and what is left to the system; and the joining of key-down and text events.
#include "console/frontend/key_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/key_meanings.h"

namespace tsbox {
namespace {

using NK = NeutralKey;

enum Mods { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4, kAltGr = 8, kMeta = 16, kRepeat = 32 };

KeyEvent event(NK key, int mods, char32_t character = 0, bool textFollows = false) {
    KeyEvent e;
    e.key = key;
    e.modifiers = KeyModifiers{(mods & kShift) != 0, (mods & kCtrl) != 0, (mods & kAlt) != 0,
                               (mods & kAltGr) != 0, (mods & kMeta) != 0};
    e.character = character;
    e.textFollows = textFollows;
    e.repeat = (mods & kRepeat) != 0;
    return e;
}

using namespace test_support;

struct Case {
    const char* what;
    KeyEvent event;
    KeyMeaning expected;
};

TEST(KeyRules, OneTableForEveryFrontEnd) {
    const std::vector<Case> cases = {
        // F1..F10: Alt, else Ctrl, else Shift.
        {"F1", event(NK::kF1, kNone), ext(scan::kF1)},
        {"F10", event(NK::kF10, kNone), ext(scan::kF1 + 9)},
        {"Shift+F1", event(NK::kF1, kShift), ext(scan::kShiftF1)},
        {"Ctrl+F2", event(NK::kF2, kCtrl), ext(scan::kCtrlF1 + 1)},
        {"Alt+F5", event(NK::kF5, kAlt), ext(scan::kAltF1 + 4)},
        {"AltGr+F5", event(NK::kF5, kAltGr), ext(scan::kAltF1 + 4)},
        {"Ctrl+Shift+F10", event(NK::kF10, kCtrl | kShift), ext(scan::kCtrlF1 + 9)},
        {"Ctrl+Alt+F3", event(NK::kF3, kCtrl | kAlt), ext(scan::kAltF1 + 2)},
        {"Alt+Shift+F4", event(NK::kF4, kAlt | kShift), ext(scan::kAltF1 + 3)},
        {"F1 held", event(NK::kF1, kRepeat), ext(scan::kF1)}, // the program's keys repeat
        {"Meta+F1", event(NK::kF1, kMeta), kLeft},
        // F11, F12 and PrintScreen: the front end's own, once per press.
        {"F11", event(NK::kF11, kNone), kFull},
        {"F12", event(NK::kF12, kNone), kSave},
        {"Shift+F11", event(NK::kF11, kShift), kFull},
        {"Ctrl+F12", event(NK::kF12, kCtrl), kSave},
        {"Alt+F12", event(NK::kF12, kAlt), kSave},
        {"PrintScreen", event(NK::kPrintScreen, kNone), kSave},
        {"F11 held", event(NK::kF11, kRepeat), kNothing},
        {"F12 held", event(NK::kF12, kRepeat), kNothing},
        {"PrintScreen held", event(NK::kPrintScreen, kRepeat), kNothing},
        // Editing keys.
        {"Enter", event(NK::kEnter, kNone), ch(code::kEnter)},
        {"Ctrl+Enter", event(NK::kEnter, kCtrl), ch(code::kEnter)},
        {"Backspace", event(NK::kBackspace, kNone), ch(code::kBackspace)},
        {"Escape", event(NK::kEscape, kNone), ch(code::kEsc)},
        {"Tab", event(NK::kTab, kNone), ch(code::kTab)},
        {"Shift+Tab", event(NK::kTab, kShift), ch(code::kTab)},
        {"Ctrl+Tab", event(NK::kTab, kCtrl), kLeft},
        {"Alt+Tab", event(NK::kTab, kAlt), kLeft},
        {"AltGr+Tab", event(NK::kTab, kAltGr), kLeft},
        // Cursor keys, their Ctrl forms where the PC keyboard has them, none with Alt.
        {"Home", event(NK::kHome, kNone), ext(scan::kHome)},
        {"End", event(NK::kEnd, kNone), ext(scan::kEnd)},
        {"Up", event(NK::kUp, kNone), ext(scan::kUp)},
        {"Down", event(NK::kDown, kNone), ext(scan::kDown)},
        {"Left", event(NK::kLeft, kNone), ext(scan::kLeft)},
        {"Right", event(NK::kRight, kNone), ext(scan::kRight)},
        {"PageUp", event(NK::kPageUp, kNone), ext(scan::kPageUp)},
        {"PageDown", event(NK::kPageDown, kNone), ext(scan::kPageDown)},
        {"Insert", event(NK::kInsert, kNone), ext(scan::kIns)},
        {"Delete", event(NK::kDelete, kNone), ext(scan::kDel)},
        {"Shift+Left", event(NK::kLeft, kShift), ext(scan::kLeft)},
        {"Ctrl+Left", event(NK::kLeft, kCtrl), ext(scan::kCtrlLeft)},
        {"Ctrl+Right", event(NK::kRight, kCtrl), ext(scan::kCtrlRight)},
        {"Ctrl+End", event(NK::kEnd, kCtrl), ext(scan::kCtrlEnd)},
        {"Ctrl+Home", event(NK::kHome, kCtrl), ext(scan::kCtrlHome)},
        {"Ctrl+PageUp", event(NK::kPageUp, kCtrl), ext(scan::kCtrlPageUp)},
        {"Ctrl+PageDown", event(NK::kPageDown, kCtrl), ext(scan::kCtrlPageDown)},
        {"Ctrl+Up", event(NK::kUp, kCtrl), kLeft},
        {"Ctrl+Delete", event(NK::kDelete, kCtrl), kLeft},
        {"Alt+Left", event(NK::kLeft, kAlt), kLeft},
        {"AltGr+Home", event(NK::kHome, kAltGr), kLeft},
        // Ctrl+C by the key's meaning in the layout, not with AltGr.
        {"Ctrl+C", event(NK::kTyping, kCtrl, U'c'), ch(code::kCtrlC)},
        {"Ctrl+Shift+C", event(NK::kTyping, kCtrl | kShift, U'C'), ch(code::kCtrlC)},
        {"Ctrl+C, text to follow", event(NK::kTyping, kCtrl, U'c', true), ch(code::kCtrlC)},
        {"Ctrl+Alt+C", event(NK::kTyping, kCtrl | kAlt, U'c'), ch('c')},
        {"AltGr+C", event(NK::kTyping, kCtrl | kAltGr, U'c'), ch('c')},
        {"Alt+C", event(NK::kTyping, kAlt, U'c'), kLeft},
        {"Ctrl+W", event(NK::kTyping, kCtrl, U'w'), kLeft},
        {"Meta+C", event(NK::kTyping, kMeta, U'c'), kLeft},
        // Characters as the layout types them, printable ASCII only.
        {"a", event(NK::kTyping, kNone, U'a'), ch('a')},
        {"Shift+D", event(NK::kTyping, kShift, U'D'), ch('D')},
        {"space", event(NK::kTyping, kNone, U' '), ch(' ')},
        {"~", event(NK::kTyping, kShift, U'~'), ch('~')},
        {"AltGr+Q: @", event(NK::kTyping, kAltGr, U'@'), ch('@')},
        {"Ctrl+Alt+Q: @", event(NK::kTyping, kCtrl | kAlt, U'@'), ch('@')},
        {"Alt+7", event(NK::kTyping, kAlt, U'7'), kLeft},
        {"Ctrl+7", event(NK::kTyping, kCtrl, U'7'), kLeft},
        {"é", event(NK::kTyping, kNone, U'é'), kLeft},
        {"DEL character", event(NK::kTyping, kNone, 127), kLeft},
        {"a dead key", event(NK::kTyping, kNone, 0), kLeft},
        {"a, text to follow", event(NK::kTyping, kNone, U'a', true), kText},
        {"AltGr+Q, text to follow", event(NK::kTyping, kAltGr, U'q', true), kText},
        {"Ctrl+A, text to follow", event(NK::kTyping, kCtrl, U'a', true), kLeft},
        {"typed text", event(NK::kText, kNone, U'x'), ch('x')},
        {"typed text beyond ASCII", event(NK::kText, kNone, U'ß'), kLeft},
        {"Shift alone", event(NK::kOther, kShift), kLeft},
        // The keypad: characters with Num Lock on (the point a point in every layout), cursor
        // keys with it off, and with Ctrl whatever Num Lock says.
        {"keypad 7", event(NK::kKeypad7, kNone, U'7'), ch('7')},
        {"keypad 0", event(NK::kKeypad0, kNone, U'0'), ch('0')},
        {"keypad point", event(NK::kKeypadPoint, kNone, U'.'), ch('.')},
        {"keypad point as comma", event(NK::kKeypadPoint, kNone, U','), ch('.')},
        {"keypad 7, Num Lock off", event(NK::kKeypad7, kNone), ext(scan::kHome)},
        {"keypad 4, Num Lock off", event(NK::kKeypad4, kNone), ext(scan::kLeft)},
        {"keypad 0, Num Lock off", event(NK::kKeypad0, kNone), ext(scan::kIns)},
        {"keypad point, Num Lock off", event(NK::kKeypadPoint, kNone), ext(scan::kDel)},
        {"keypad 5, Num Lock off", event(NK::kKeypad5, kNone), kLeft},
        {"Shift+keypad 1, Num Lock off", event(NK::kKeypad1, kShift), ext(scan::kEnd)},
        {"Ctrl+keypad 4", event(NK::kKeypad4, kCtrl, U'4'), ext(scan::kCtrlLeft)},
        {"Ctrl+keypad 1", event(NK::kKeypad1, kCtrl), ext(scan::kCtrlEnd)},
        {"Ctrl+keypad 8", event(NK::kKeypad8, kCtrl, U'8'), kLeft},
        {"Ctrl+keypad point", event(NK::kKeypadPoint, kCtrl, U'.'), kLeft},
        {"Alt+keypad 7", event(NK::kKeypad7, kAlt, U'7'), kLeft},
        {"keypad 7, text to follow", event(NK::kKeypad7, kNone, U'7', true), kText},
        {"Ctrl+keypad 6, text to follow", event(NK::kKeypad6, kCtrl, 0, true),
         ext(scan::kCtrlRight)},
        // No leave-the-focus key unless the front end names one.
        {"Ctrl+M", event(NK::kTyping, kCtrl, U'm'), kLeft},
    };
    for (const Case& c : cases) {
        const KeyMeaning got = meaningOf(c.event);
        EXPECT_EQ(got, c.expected)
            << c.what << ": " << describe(got) << ", expected " << describe(c.expected);
    }
}

TEST(KeyRules, TheLeaveFocusKeyWhereTheFrontEndNamesOne) {
    KeyRuleOptions options;
    options.leaveFocus = KeyChord{NK::kTyping, KeyModifiers{.ctrl = true}, U'm'};
    // A chord is a key and its modifiers exactly; it comes before every other rule.
    EXPECT_EQ(meaningOf(event(NK::kTyping, kCtrl, U'm'), options), kLeave);
    EXPECT_EQ(meaningOf(event(NK::kTyping, kCtrl, U'n'), options), kLeft);
    EXPECT_EQ(meaningOf(event(NK::kTyping, kNone, U'm'), options), ch('m'));
    // Caps Lock on: the letter comes in upper case, the key is the same; Shift is another chord.
    EXPECT_EQ(meaningOf(event(NK::kTyping, kCtrl, U'M'), options), kLeave);
    EXPECT_NE(meaningOf(event(NK::kTyping, kCtrl | kShift, U'M'), options), kLeave);
    options.leaveFocus = KeyChord{NK::kEscape, KeyModifiers{.shift = true}};
    EXPECT_EQ(meaningOf(event(NK::kEscape, kShift), options), kLeave);
    EXPECT_EQ(meaningOf(event(NK::kEscape, kShift | kRepeat), options), kNothing);
    EXPECT_EQ(meaningOf(event(NK::kEscape, kNone), options), ch(code::kEsc));
    EXPECT_EQ(meaningOf(event(NK::kEscape, kShift | kCtrl), options), ch(code::kEsc));
}

// A platform that tells the typed text after the key-down: the rules are the same.
std::vector<KeyMeaning> joined(const std::vector<std::pair<KeyEvent, const char*>>& events) {
    SplitKeyInput input;
    std::vector<KeyMeaning> out;
    const auto add = [&](const std::vector<KeyMeaning>& ms) {
        for (const KeyMeaning& m : ms) {
            if (m.kind != KeyMeaning::Kind::kLeftToSystem) out.push_back(m);
        }
    };
    for (const auto& [e, text] : events) {
        if (text != nullptr) {
            add(input.text(text));
        } else {
            add(input.keyDown(e));
        }
    }
    add(input.flush());
    return out;
}

std::pair<KeyEvent, const char*> down(NK key, int mods = kNone, char32_t c = 0) {
    return {event(key, mods, c, true), nullptr};
}
std::pair<KeyEvent, const char*> text(const char* t) {
    return {KeyEvent{}, t};
}

TEST(KeyRules, KeyDownAndTextJoined) {
    using V = std::vector<KeyMeaning>;
    // A key and the text it types: one keystroke.
    EXPECT_EQ(joined({down(NK::kTyping, kNone, U'a'), text("a")}), V{ch('a')});
    EXPECT_EQ(joined({down(NK::kTyping, kShift, U'a'), text("A")}), V{ch('A')});
    // AltGr's characters are typed; Ctrl's and Alt's texts belong to their key-downs.
    EXPECT_EQ(joined({down(NK::kTyping, kAltGr, U'q'), text("@")}), V{ch('@')});
    EXPECT_EQ(joined({down(NK::kTyping, kAlt, U'f'), text("f")}), V{});
    EXPECT_EQ(joined({down(NK::kTyping, kCtrl, U'c'), text("c")}), V{ch(code::kCtrlC)});
    // A keystroke taken from the key-down owns its text.
    EXPECT_EQ(joined({down(NK::kEnter), text("\r")}), V{ch(code::kEnter)});
    // Shift or AltGr going down leaves the text to the key after it.
    EXPECT_EQ(joined({down(NK::kOther, kShift), down(NK::kTyping, kShift, U'a'), text("A")}),
              V{ch('A')});
    // The keypad: its text is a character (the point a point); without text, a cursor key,
    // also when the next event is another key.
    EXPECT_EQ(joined({down(NK::kKeypad7, kNone, U'7'), text("7")}), V{ch('7')});
    EXPECT_EQ(joined({down(NK::kKeypadPoint, kNone, U','), text(",")}), V{ch('.')});
    EXPECT_EQ(joined({down(NK::kKeypad4), down(NK::kKeypad6)}),
              (V{ext(scan::kLeft), ext(scan::kRight)}));
    EXPECT_EQ(joined({down(NK::kKeypadPoint), down(NK::kEnter)}),
              (V{ext(scan::kDel), ch(code::kEnter)}));
    // Text alone (an input method, a compose sequence): each printable ASCII character typed.
    EXPECT_EQ(joined({text("ab")}), (V{ch('a'), ch('b')}));
    EXPECT_EQ(joined({text("\xc3\xa9"
                           "1")}),
              V{ch('1')}); // é then 1
    EXPECT_EQ(joined({text("\xff"
                           "2")}),
              V{ch('2')}); // a stray byte
    // A dead key types nothing itself; the next key's text is typed.
    EXPECT_EQ(joined({down(NK::kTyping, kNone, 0), down(NK::kTyping, kNone, U'e'), text("e")}),
              V{ch('e')});
    // F11 owns nothing typed; held, it acts once.
    EXPECT_EQ(joined({down(NK::kF11), {event(NK::kF11, kRepeat, 0, true), nullptr}}),
              (V{KeyMeaning::of(FrontEndCommand::kFullScreen), KeyMeaning::nothing()}));
}

TEST(KeyRules, DeliveredInOrderKeystrokesToTheProgramCommandsToTheFrontEnd) {
    std::vector<std::string> log;
    const auto deliverAll = [&](const std::vector<KeyMeaning>& meanings) {
        return deliver(
            meanings,
            [&](Key k) {
                log.push_back("key " + std::to_string(k.code) + "/" + std::to_string(k.scan));
            },
            [&](FrontEndCommand c) {
                log.push_back("command " + std::to_string(static_cast<int>(c)));
            });
    };
    EXPECT_TRUE(
        deliverAll({KeyMeaning::nothing(), ch('7'), KeyMeaning::of(FrontEndCommand::kSaveScreen),
                    KeyMeaning::typesText(), ext(scan::kLeft), KeyMeaning::leftToSystem()}));
    EXPECT_EQ(log, (std::vector<std::string>{
                       "key 55/0",
                       "command " + std::to_string(static_cast<int>(FrontEndCommand::kSaveScreen)),
                       "key 0/" + std::to_string(scan::kLeft)}));
    log.clear();
    EXPECT_FALSE(deliverAll({KeyMeaning::of(FrontEndCommand::kFullScreen), KeyMeaning::nothing()}));
    EXPECT_EQ(log.size(), 1u);
}

} // namespace
} // namespace tsbox
