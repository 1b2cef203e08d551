#include "console/frontend/key_rules.h"

namespace tsbox {

namespace {

using Kind = KeyMeaning::Kind;

// The cursor keys by their neutral names.
std::optional<std::uint8_t> navigationScan(NeutralKey k) {
    switch (k) {
    case NeutralKey::kHome:
        return scan::kHome;
    case NeutralKey::kUp:
        return scan::kUp;
    case NeutralKey::kPageUp:
        return scan::kPageUp;
    case NeutralKey::kLeft:
        return scan::kLeft;
    case NeutralKey::kRight:
        return scan::kRight;
    case NeutralKey::kEnd:
        return scan::kEnd;
    case NeutralKey::kDown:
        return scan::kDown;
    case NeutralKey::kPageDown:
        return scan::kPageDown;
    case NeutralKey::kInsert:
        return scan::kIns;
    case NeutralKey::kDelete:
        return scan::kDel;
    default:
        return std::nullopt;
    }
}

// The keypad key (its digit, 10 for the point) a neutral key is, or -1.
int keypadKeyOf(NeutralKey k) {
    if (k == NeutralKey::kKeypadPoint) return 10;
    const int d = static_cast<int>(k) - static_cast<int>(NeutralKey::kKeypad0);
    return d >= 0 && d <= 9 ? d : -1;
}

bool printableAscii(char32_t c) {
    return c >= 32 && c <= 126;
}

// A cursor key as the program gets it: alone, or in its Ctrl form where the PC keyboard has one.
// With Alt it is the system's (Alt+Left is a browser's Back).
KeyMeaning cursorKey(std::uint8_t s, const KeyModifiers& m) {
    if (m.alt || m.altGr) return KeyMeaning::leftToSystem();
    if (!m.ctrl) return KeyMeaning::keystroke(Key::extended(s));
    if (const auto c = ctrlCursorScan(s)) return KeyMeaning::keystroke(Key::extended(*c));
    return KeyMeaning::leftToSystem();
}

// A letter in either case: Caps Lock changes the character a letter key types, not the key.
char32_t foldedLetter(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

bool matches(const KeyChord& chord, const KeyEvent& e) {
    return chord.key == e.key && chord.modifiers == e.modifiers &&
           (chord.key != NeutralKey::kTyping ||
            foldedLetter(chord.character) == foldedLetter(e.character));
}

} // namespace

KeyMeaning meaningOf(const KeyEvent& e, const KeyRuleOptions& options) {
    const KeyModifiers& m = e.modifiers;
    if (options.leaveFocus && matches(*options.leaveFocus, e)) {
        return e.repeat ? KeyMeaning::nothing() : KeyMeaning::of(FrontEndCommand::kLeaveFocus);
    }
    // The system's own shortcuts (the Windows key, Command) stay the system's.
    if (m.meta) return KeyMeaning::leftToSystem();

    // F1..F12 with Alt, else Ctrl, else Shift; F11 and F12 (with any of them) are the front
    // end's own commands, and act once however long they are held.
    if (const int n = functionKeyNumberOf(e.key)) {
        if (n == 11 || n == 12) {
            if (e.repeat) return KeyMeaning::nothing();
            return KeyMeaning::of(n == 11 ? FrontEndCommand::kFullScreen
                                          : FrontEndCommand::kSaveScreen);
        }
        const Modifier ladder = m.alt || m.altGr ? Modifier::kAlt
                                : m.ctrl         ? Modifier::kCtrl
                                : m.shift        ? Modifier::kShift
                                                 : Modifier::kNone;
        return KeyMeaning::keystroke(Key::extended(functionKeyScan(n, ladder)));
    }

    switch (e.key) {
    case NeutralKey::kPrintScreen:
        return e.repeat ? KeyMeaning::nothing() : KeyMeaning::of(FrontEndCommand::kSaveScreen);
    case NeutralKey::kEnter:
        return KeyMeaning::keystroke(Key::character(code::kEnter));
    case NeutralKey::kBackspace:
        return KeyMeaning::keystroke(Key::character(code::kBackspace));
    case NeutralKey::kEscape:
        return KeyMeaning::keystroke(Key::character(code::kEsc));
    case NeutralKey::kTab:
        // Ctrl+Tab and Alt+Tab switch tabs and windows: never a Tab, not even when the front
        // end has taken the whole keyboard.
        if (m.ctrl || m.alt || m.altGr) return KeyMeaning::leftToSystem();
        return KeyMeaning::keystroke(Key::character(code::kTab));
    case NeutralKey::kOther:
        return KeyMeaning::leftToSystem();
    default:
        break;
    }

    if (const auto s = navigationScan(e.key)) return cursorKey(*s, m);

    // Ctrl and Alt together are AltGr where the system reports it so; its characters are wanted.
    const bool altGr = m.altGr || (m.ctrl && m.alt);
    // Ctrl+C by the key's meaning in the user's layout, not its place; not with AltGr.
    if (m.ctrl && !altGr && (e.character == U'c' || e.character == U'C')) {
        return KeyMeaning::keystroke(Key::character(code::kCtrlC));
    }

    if (const int keypad = keypadKeyOf(e.key); keypad >= 0) {
        // With Ctrl a keypad digit is a cursor key whatever Num Lock says; with Alt it is the
        // system's.
        if (m.alt || m.altGr) return KeyMeaning::leftToSystem();
        if (m.ctrl) {
            if (const auto s = keypadCursorScan(keypad)) return cursorKey(*s, m);
            return KeyMeaning::leftToSystem();
        }
        if (e.textFollows) return KeyMeaning::typesText();
        // Num Lock on: it types its character; the decimal key a point whatever the layout
        // says (it may say comma). Num Lock off: the cursor key it bears.
        if (e.character != 0) {
            if (keypad == 10) return KeyMeaning::keystroke(Key::character('.'));
            if (printableAscii(e.character)) {
                return KeyMeaning::keystroke(
                    Key::character(static_cast<std::uint8_t>(e.character)));
            }
            return KeyMeaning::nothing();
        }
        if (const auto s = keypadCursorScan(keypad))
            return KeyMeaning::keystroke(Key::extended(*s));
        return KeyMeaning::leftToSystem();
    }

    // A key that types: with Ctrl or Alt (but not AltGr) it types nothing, and the combination
    // is the system's. Only the printable ASCII characters reach the program.
    if ((m.ctrl || m.alt) && !altGr) return KeyMeaning::leftToSystem();
    if (e.key == NeutralKey::kTyping && e.textFollows) return KeyMeaning::typesText();
    if (printableAscii(e.character)) {
        return KeyMeaning::keystroke(Key::character(static_cast<std::uint8_t>(e.character)));
    }
    return KeyMeaning::leftToSystem();
}

namespace {

// The characters of a UTF-8 text; a byte that is no part of a character is a character of its
// own that the rules refuse (it is not ASCII).
template <class Each> void eachCharacter(std::string_view utf8, Each each) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        int length = b < 0x80           ? 1
                     : (b >> 5) == 0x6  ? 2
                     : (b >> 4) == 0xE  ? 3
                     : (b >> 3) == 0x1E ? 4
                                        : 0;
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        bool whole = length != 0 && i + length <= utf8.size();
        for (int k = 1; whole && k < length; ++k) {
            const auto t = static_cast<unsigned char>(utf8[i + k]);
            if ((t >> 6) != 0x2) whole = false;
            c = c << 6 | (t & 0x3F);
        }
        if (!whole) {
            each(char32_t{0xFFFD});
            ++i;
            continue;
        }
        each(c);
        i += length;
    }
}

} // namespace

void SplitKeyInput::complete(std::vector<KeyMeaning>& out, char32_t c) {
    KeyEvent e = *waiting_;
    waiting_.reset();
    e.textFollows = false;
    e.character = c;
    out.push_back(meaningOf(e, options_));
}

std::vector<KeyMeaning> SplitKeyInput::keyDown(const KeyEvent& event) {
    std::vector<KeyMeaning> out = flush();
    KeyEvent e = event;
    const KeyMeaning meaning = meaningOf(e, options_);
    if (meaning.kind == Kind::kTypesText) {
        waiting_ = e;
        dropText_ = false;
        return out;
    }
    // A key of no meaning of its own (Shift, Ctrl held before the key they modify) leaves the
    // text that follows to the next key; any other key-down owns it.
    dropText_ = e.key != NeutralKey::kOther || e.modifiers.ctrl || e.modifiers.alt;
    out.push_back(meaning);
    return out;
}

std::vector<KeyMeaning> SplitKeyInput::character(char32_t c) {
    std::vector<KeyMeaning> out;
    if (waiting_) {
        complete(out, c);
        return out;
    }
    if (dropText_) {
        dropText_ = false;
        return out;
    }
    KeyEvent e;
    e.key = NeutralKey::kText;
    e.character = c;
    out.push_back(meaningOf(e, options_));
    return out;
}

std::vector<KeyMeaning> SplitKeyInput::text(std::string_view utf8) {
    std::vector<KeyMeaning> out;
    if (!waiting_ && dropText_) {
        dropText_ = false; // the whole text belongs to the key-down that caused it
        return out;
    }
    eachCharacter(utf8, [&](char32_t c) {
        if (waiting_) {
            complete(out, c);
            return;
        }
        // The rest of one text event is typed text alone.
        KeyEvent e;
        e.key = NeutralKey::kText;
        e.character = c;
        out.push_back(meaningOf(e, options_));
    });
    return out;
}

std::vector<KeyMeaning> SplitKeyInput::flush() {
    std::vector<KeyMeaning> out;
    if (waiting_) complete(out, 0);
    return out;
}

} // namespace tsbox
