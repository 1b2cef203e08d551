/*
 * Cuts a text into pieces that a terminal shows as one character each, or as one escape for a byte
 * it must not receive. printable joins these pieces and printableShortened counts them before it
 * drops the middle, so both escape alike. asciiOnly is a second pass over text already made
 * printable, and localeIsUtf8 stands apart, reading only the variables its callback returns.
 */
#include "console/frontend/printable.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace tsbox {

namespace {

// The length of the UTF-8 character at the start of s that a terminal shows as a character
// (U+00A0 and above), or 0.
std::size_t shownCharacterLength(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // The bounds test comes first, so a character cut short by the end of the text fails here
    // instead of being read past it.
    const auto continuation = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
        return i < s.size() && byte(i) >= low && byte(i) <= high;
    };
    // Needs at least one byte in s; forEachShown calls it only with text left.
    const unsigned lead = byte(0);
    if (lead == 0xC2) return continuation(1, 0xA0) ? 2 : 0; // U+0080..U+009F are controls
    if (lead >= 0xC3 && lead <= 0xDF) return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        const unsigned high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF; // up to U+10FFFF
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    // ASCII, a continuation byte on its own, 0xC0, 0xC1 and 0xF5 upwards end here.
    return 0;
}

// Calls shown(piece) for each character of the text as printable shows it.
template <typename Shown> void forEachShown(std::string_view text, Shown shown) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            shown(text.substr(i, 1));
            ++i;
        } else if (const std::size_t n = c >= 0x80 ? shownCharacterLength(text.substr(i)) : 0) {
            shown(text.substr(i, n));
            i += n;
        } else {
            // The array has no terminating null, so its size is exactly 4: 0x1b gives \, x, 1, b.
            // It dies with this branch, so shown must copy the piece. Only one byte is consumed,
            // and the next is judged afresh.
            const char escape[] = {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
            shown(std::string_view(escape, sizeof escape));
            ++i;
        }
    }
}

} // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    forEachShown(text, [&](std::string_view piece) { out += piece; });
    return out;
}

std::string printableShortened(std::string_view text, std::size_t most, std::string_view mark) {
    std::vector<std::string> pieces;
    forEachShown(text, [&](std::string_view piece) { pieces.emplace_back(piece); });
    if (pieces.size() <= most) {
        std::string out;
        for (const std::string& piece : pieces) out += piece;
        return out;
    }
    // With most 5 and ten characters, kept is 4, split into 2 and 2; an odd kept gives the extra
    // one to the head. The test for 0 stops the unsigned subtraction from wrapping.
    const std::size_t kept = most > 0 ? most - 1 : 0; // one character for the mark
    const std::size_t tail = kept / 2;
    const std::size_t head = kept - tail;
    std::string out;
    for (std::size_t i = 0; i < head; ++i) out += pieces[i];
    out += mark;
    for (std::size_t i = pieces.size() - tail; i < pieces.size(); ++i) out += pieces[i];
    return out;
}

std::string asciiOnly(std::string_view shown) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(shown.size());
    for (const char ch : shown) {
        const auto c = static_cast<unsigned char>(ch);
        // Backslashes are ASCII, so escapes already made pass unchanged.
        if (c < 0x80) {
            out += ch;
        } else {
            out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
        }
    }
    return out;
}

bool localeIsUtf8(const std::function<const char*(const char*)>& env) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = env(name);
        if (value == nullptr || *value == '\0') continue;
        // language_TERRITORY.codeset@modifier: only the codeset counts, in any case, with or
        // without its dash.
        std::string_view locale(value);
        const std::size_t dot = locale.find('.');
        // The first variable with a value decides, even when it names no codeset.
        if (dot == std::string_view::npos) return false;
        // In de_DE.utf8@euro the dot is at 5 and the @ at 10, which leaves 4 characters. Without
        // an @ the length is huge and substr stops at the end.
        std::string codeset(locale.substr(dot + 1, locale.find('@', dot) - dot - 1));
        std::erase(codeset, '-');
        std::transform(codeset.begin(), codeset.end(), codeset.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return codeset == "utf8";
    }
    return false;
}

} // namespace tsbox
