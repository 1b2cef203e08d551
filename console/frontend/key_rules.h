#pragma once
// The keyboard rules of every front end, decided once: what a key going down means. A front end
// turns its platform's key events into neutral ones with a flat table (native key code to
// NeutralKey, its modifier flags, the character, the repeat flag) and acts on the meaning that
// meaningOf() gives: a keystroke for the program, a command of its own, or nothing.
//
// The contract for a front end's flat table:
// - key: the physical key. Keys that type a character (letters, digits, punctuation, the
//   space bar, the keypad's + - * /) are all kTyping: what they type is told by character.
//   The keypad's digits and point are kKeypad0..9 and kKeypadPoint whatever Num Lock says; the
//   keypad's Enter is kEnter. Shift, Ctrl, Alt, the Windows key and other keys of no meaning to
//   the program are kOther. A platform that reports a key only by what it means (a browser's
//   "Home" from the keypad with Num Lock off) names the key it knows: the keypad when the
//   platform tells that it came from there.
// - modifiers: as held at that moment. alt is the left Alt (or an Alt the platform cannot place);
//   altGr the right Alt where the layout makes it AltGr. Where the platform reports AltGr as
//   Ctrl+Alt (Windows), Ctrl and Alt together count as AltGr for the characters.
//   meta is the Windows/Command key: with it held nothing is taken, the system keeps the key.
// - character: the character the user's layout gives the key, as typed (Shift included); 0 when
//   it types none (a keypad digit with Num Lock off). It is what makes Ctrl+C Ctrl+C in every
//   layout, so with Ctrl held it is the key's own character in the layout ("c").
// - textFollows: set by platforms that report the typed character in an event of its own after
//   the key-down (SDL's text input, Win32's WM_KEYDOWN then WM_CHAR). Such front ends feed both
//   events through a SplitKeyInput, which joins them and applies the same rules.
// - repeat: the event is an automatic repeat of a key held down.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace tsbox {

enum class NeutralKey : std::uint8_t {
    kOther,  // a key of no meaning to the program (Shift, Ctrl, Menu, ...)
    kText,   // no key: typed text alone (an input method's or a compose sequence's result)
    kTyping, // a key that types the character given with it
    kF1,
    kF2,
    kF3,
    kF4,
    kF5,
    kF6,
    kF7,
    kF8,
    kF9,
    kF10,
    kF11,
    kF12,
    kEnter, // the main Enter and the keypad's
    kBackspace,
    kTab,
    kEscape,
    kHome,
    kEnd,
    kUp,
    kDown,
    kLeft,
    kRight,
    kPageUp,
    kPageDown,
    kInsert,
    kDelete,
    kPrintScreen,
    kKeypad0,
    kKeypad1,
    kKeypad2,
    kKeypad3,
    kKeypad4,
    kKeypad5,
    kKeypad6,
    kKeypad7,
    kKeypad8,
    kKeypad9,
    kKeypadPoint,
};

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool altGr = false;
    bool meta = false;
    friend constexpr bool operator==(KeyModifiers, KeyModifiers) = default;
};

struct KeyEvent {
    NeutralKey key = NeutralKey::kOther;
    KeyModifiers modifiers{};
    char32_t character = 0;
    bool textFollows = false;
    bool repeat = false;
};

// The front end's own commands. Held down, they act once.
enum class FrontEndCommand : std::uint8_t {
    kFullScreen, // F11: full screen and back
    kSaveScreen, // F12, PrintScreen: the screen saved as a picture
    kLeaveFocus, // the key chosen for it (KeyRuleOptions): the keyboard goes back to the system
};

struct KeyMeaning {
    enum class Kind : std::uint8_t {
        kLeftToSystem, // not taken: the system's or the browser's own (Alt+Tab, Ctrl+W, Meta+...)
        kNothing,      // taken, and does nothing (a held F12's repeats)
        kKeystroke,    // a keystroke for the program
        kCommand,      // a command of the front end
        kTypesText,    // the key's character comes in the text event that follows (textFollows)
    };
    Kind kind = Kind::kLeftToSystem;
    Key key{};
    FrontEndCommand command = FrontEndCommand::kFullScreen;

    static constexpr KeyMeaning leftToSystem() { return {}; }
    static constexpr KeyMeaning nothing() { return {Kind::kNothing, {}, {}}; }
    static constexpr KeyMeaning keystroke(Key k) { return {Kind::kKeystroke, k, {}}; }
    static constexpr KeyMeaning of(FrontEndCommand c) { return {Kind::kCommand, {}, c}; }
    static constexpr KeyMeaning typesText() { return {Kind::kTypesText, {}, {}}; }

    // Whether the front end keeps the event from the system (a browser's default action).
    constexpr bool taken() const { return kind != Kind::kLeftToSystem; }
    friend constexpr bool operator==(const KeyMeaning& a, const KeyMeaning& b) {
        return a.kind == b.kind && (a.kind != Kind::kKeystroke || a.key == b.key) &&
               (a.kind != Kind::kCommand || a.command == b.command);
    }
};

// A key with the modifiers that must be held with it, exactly; a typing key by its character.
struct KeyChord {
    NeutralKey key = NeutralKey::kOther;
    KeyModifiers modifiers{};
    char32_t character = 0; // for kTyping: the key's character in the layout (a letter in
                            // either case, as Caps Lock leaves it)
};

struct KeyRuleOptions {
    // The key that gives the keyboard back to the system (a page's focus to the rest of the
    // page); none when the front end has no use for it. It takes precedence over every other
    // rule, so it must be a key the program has no use for.
    std::optional<KeyChord> leaveFocus;
};

// What a key going down means. Pure: the same event always means the same.
KeyMeaning meaningOf(const KeyEvent& event, const KeyRuleOptions& options = {});

// For platforms that report a key going down and the character it types as two events: joins
// them, applies meaningOf(), and tells the meanings in order. A key whose meaning depends on the
// character (a typing key, a keypad digit: a character with Num Lock on, a cursor key with it
// off) waits for the text event that follows; any other event completes it without a character.
// The text a key-down causes belongs to that key-down: a keystroke or a command taken from it
// types nothing more, nor does a combination with Ctrl or Alt.
class SplitKeyInput {
  public:
    explicit SplitKeyInput(KeyRuleOptions options = {}) : options_(options) {}

    // A key went down (textFollows set or not: the rules are the same).
    std::vector<KeyMeaning> keyDown(const KeyEvent& event);
    // Text typed, in UTF-8 (a platform's text event; an input method may give several characters).
    std::vector<KeyMeaning> text(std::string_view utf8);
    // Text typed, one character (a platform that tells characters one by one, such as WM_CHAR).
    std::vector<KeyMeaning> character(char32_t c);
    // Any other event, or a moment with none: a key waiting for its text gets none.
    std::vector<KeyMeaning> flush();
    bool waiting() const { return waiting_.has_value(); }

  private:
    void complete(std::vector<KeyMeaning>& out, char32_t c);
    KeyRuleOptions options_;
    std::optional<KeyEvent> waiting_;
    bool dropText_ = false; // the last key-down decided its meaning alone
};

// What a front end does with the meanings its keys have: each keystroke goes to keystroke(Key)
// (the Console's keyDown), each command to command(FrontEndCommand); the rest does nothing.
// True when a keystroke was handed on.
template <typename Keystroke, typename Command>
bool deliver(const std::vector<KeyMeaning>& meanings, Keystroke&& keystroke, Command&& command) {
    bool fed = false;
    for (const KeyMeaning& m : meanings) {
        if (m.kind == KeyMeaning::Kind::kKeystroke) {
            keystroke(m.key);
            fed = true;
        } else if (m.kind == KeyMeaning::Kind::kCommand) {
            command(m.command);
        }
    }
    return fed;
}

// The function key 1..12 a neutral key is, or 0.
constexpr int functionKeyNumberOf(NeutralKey k) {
    const auto n = static_cast<int>(k) - static_cast<int>(NeutralKey::kF1) + 1;
    return n >= 1 && n <= 12 ? n : 0;
}

} // namespace tsbox
