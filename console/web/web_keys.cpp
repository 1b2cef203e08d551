/*
 * Translates a browser's keydown into a neutral key event. The character is decoded from the key's
 * name first; then the key is looked up by keypad code, by name, and last by whether there was a
 * character at all. Nothing is kept between events, and a key that fits nowhere becomes kOther.
 */
#include "console/web/web_keys.h"

#include <optional>

namespace tsbox {

namespace {

// F1..F12 from the key's name, 0 for any other key.
int functionKeyOfName(std::string_view key) {
    // Refusing a leading zero keeps "F0" and "F01" out; the length check leaves at most two
    // digits, so "F13" gives 13 and fails the range test below.
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F' || key[1] == '0') return 0;
    int n = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 12 ? n : 0;
}

// The keys the program knows by their names.
std::optional<NeutralKey> namedKey(std::string_view key) {
    struct Named {
        std::string_view name;
        NeutralKey key;
    };
    static constexpr Named kNamed[] = {
        {"Enter", NeutralKey::kEnter},
        {"Backspace", NeutralKey::kBackspace},
        {"Tab", NeutralKey::kTab},
        {"Escape", NeutralKey::kEscape},
        {"Home", NeutralKey::kHome},
        {"End", NeutralKey::kEnd},
        {"ArrowUp", NeutralKey::kUp},
        {"ArrowDown", NeutralKey::kDown},
        {"ArrowLeft", NeutralKey::kLeft},
        {"ArrowRight", NeutralKey::kRight},
        {"PageUp", NeutralKey::kPageUp},
        {"PageDown", NeutralKey::kPageDown},
        {"Insert", NeutralKey::kInsert},
        {"Delete", NeutralKey::kDelete},
        {"PrintScreen", NeutralKey::kPrintScreen},
    };
    for (const Named& n : kNamed) {
        if (n.name == key) return n.key;
    }
    if (const int f = functionKeyOfName(key)) {
        // Relies on kF1 to kF12 being consecutive: "F10" gives kF1 + 9.
        return static_cast<NeutralKey>(static_cast<int>(NeutralKey::kF1) + f - 1);
    }
    return std::nullopt;
}

// The keypad's digits and point by their physical codes.
std::optional<NeutralKey> keypadKey(std::string_view code) {
    if (code == "NumpadDecimal") return NeutralKey::kKeypadPoint;
    // The exact length keeps out longer codes such as "NumpadEnter", which is then found by its
    // name. The digit keys must be consecutive from kKeypad0.
    if (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '0' && code[6] <= '9') {
        return static_cast<NeutralKey>(static_cast<int>(NeutralKey::kKeypad0) + code[6] - '0');
    }
    return std::nullopt;
}

// The one character a key's name is, or 0 (a name such as "Shift", or more than one character).
char32_t characterOf(std::string_view key) {
    if (key.empty()) return 0;
    const auto b = static_cast<unsigned char>(key[0]);
    // The first byte of UTF-8 tells the length; a name of any other length is not a single
    // character, so "Shift" (1 against 5) gives 0.
    const std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
    if (key.size() != length) return 0;
    if (length == 1) return b;
    // Drops the length bits, then each further byte adds six: "é" is C3 A9, giving 3, then 3 * 64
    // + 0x29 = 0xE9.
    char32_t c = b & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        c = c << 6 | (static_cast<unsigned char>(key[i]) & 0x3F);
    }
    return c;
}

} // namespace

KeyEvent browserKeyEvent(const BrowserKey& e) {
    KeyEvent out;
    out.modifiers = KeyModifiers{e.shift, e.ctrl, e.alt, false, e.meta};
    out.repeat = e.repeat;
    out.character = characterOf(e.key);
    // The keypad goes first, or "Home" from Numpad7 would pass for the separate Home key. The
    // character still tells the two states apart: '7' with Num Lock on, 0 with it off.
    if (const auto k = keypadKey(e.code)) {
        out.key = *k;
    } else if (const auto n = namedKey(e.key)) {
        out.key = *n;
    } else {
        out.key = out.character != 0 ? NeutralKey::kTyping : NeutralKey::kOther;
    }
    return out;
}

} // namespace tsbox
