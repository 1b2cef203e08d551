/*
 * Parses script text into a KeyScript and reads it back step by step. Keys and snapshot names lie
 * end to end in two shared stores, and a step records just where its stretch ends; the start is
 * where the previous step of the same sort ended. A Reader therefore carries one position for keys
 * and one for names as it walks forward. Parsing stops at the first bad line and returns a
 * ScriptError with its number in place of the script.
 */
#include "console/runner/key_script.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <stdexcept>

namespace tsbox {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view strip(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The words are views into s, valid as long as its text is. A run of blanks separates once, so no
// word is empty.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        const std::size_t start = i;
        while (i < s.size() && !isBlank(s[i])) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// Takes digits alone, without sign or blanks. At most five of them means at most 99999, which fits
// an int, so the result of from_chars needs no check.
std::optional<int> parseNumber(std::string_view s, int low, int high) {
    if (s.empty() || s.size() > 5) return std::nullopt;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    if (v < low || v > high) return std::nullopt;
    return v;
}

// Names match exactly, case included. "lt" is needed because a bare '<' opens a key name, and
// "Space" because blanks at the ends of a line are stripped.
constexpr NamedKey kNamed[] = {
    {"Enter", Key::character(code::kEnter)},
    {"Esc", Key::character(code::kEsc)},
    {"Tab", Key::character(code::kTab)},
    {"BS", Key::character(code::kBackspace)},
    {"Ctrl+C", Key::character(code::kCtrlC)},
    {"lt", Key::character('<')},
    {"Space", Key::character(' ')},
    {"Del", Key::extended(scan::kDel)},
    {"Ins", Key::extended(scan::kIns)},
    {"Home", Key::extended(scan::kHome)},
    {"End", Key::extended(scan::kEnd)},
    {"Left", Key::extended(scan::kLeft)},
    {"Right", Key::extended(scan::kRight)},
    {"Up", Key::extended(scan::kUp)},
    {"Down", Key::extended(scan::kDown)},
    {"PgUp", Key::extended(scan::kPageUp)},
    {"PgDn", Key::extended(scan::kPageDown)},
    {"Ctrl+Left", Key::extended(scan::kCtrlLeft)},
    {"Ctrl+Right", Key::extended(scan::kCtrlRight)},
    {"Ctrl+End", Key::extended(scan::kCtrlEnd)},
    {"Ctrl+Home", Key::extended(scan::kCtrlHome)},
};

// Tries the table first, then "Code N", then a function key with at most one modifier. The table
// has to come first for names such as "Ctrl+Left", which the modifier path would refuse.
std::optional<Key> namedKey(std::string_view name) {
    for (const NamedKey& n : kNamed) {
        if (n.name == name) return n.key;
    }
    if (name.starts_with("Code ")) {
        // The range 1..255 makes the cast to eight bits lossless and refuses code 0.
        if (auto v = parseNumber(name.substr(5), 1, 255)) {
            return Key::character(static_cast<std::uint8_t>(*v));
        }
        return std::nullopt;
    }
    Modifier modifier = Modifier::kNone;
    std::string_view rest = name;
    struct Prefix {
        std::string_view text;
        Modifier modifier;
    };
    static constexpr Prefix kPrefixes[] = {
        {"Shift+", Modifier::kShift}, {"Ctrl+", Modifier::kCtrl}, {"Alt+", Modifier::kAlt}};
    for (const Prefix& p : kPrefixes) {
        if (rest.starts_with(p.text)) {
            modifier = p.modifier;
            rest.remove_prefix(p.text.size());
            // One prefix is taken at most: "Ctrl+Shift+F1" leaves "Shift+F1", which does not start
            // with F and is refused.
            break;
        }
    }
    // Without the F0 test, "F05" would pass as F5, since parseNumber accepts leading zeros.
    if (rest.starts_with("F") && !rest.starts_with("F0")) {
        if (auto n = parseNumber(rest.substr(1), 1, 12)) {
            return Key::extended(functionKeyScan(*n, modifier));
        }
    }
    return std::nullopt;
}

// Script text quoted in a message: long text is cut short.
std::string excerpt(std::string_view text) {
    constexpr std::size_t kMax = 60;
    if (text.size() <= kMax) return std::string(text);
    return std::string(text.substr(0, kMax)) + "...";
}

} // namespace

std::span<const NamedKey> namedKeys() {
    return kNamed;
}

void KeyScript::addStep(int line, StepKind kind, std::size_t end) {
    // Checked before the casts below, which would otherwise cut a large value short silently.
    if (line < 0 || line > kMaxLine || end > UINT32_MAX) {
        throw std::length_error("key script too long");
    }
    steps_.push_back(Step{static_cast<std::uint32_t>(line), kind, static_cast<std::uint32_t>(end)});
}

void KeyScript::addKeys(int line, std::span<const Key> keys) {
    // The keys go in before the step, because the step's end is the size of the store after them.
    keys_.insert(keys_.end(), keys.begin(), keys.end());
    addStep(line, kKeysStep, keys_.size());
}

// A page other than 0 or 1 is recorded as a snapshot of the visible page.
void KeyScript::addSnapshot(int line, std::string_view name, int page) {
    // Names are joined without a separator: "a" and "bc" become "abc" with ends 1 and 3.
    names_ += name;
    addStep(line, page == 0 ? kPage0Step : page == 1 ? kPage1Step : kVisibleStep, names_.size());
}

void KeyScript::reserve(std::size_t steps, std::size_t keys, std::size_t nameCharacters) {
    steps_.reserve(steps);
    keys_.reserve(keys);
    names_.reserve(nameCharacters);
}

std::vector<ScriptItem> KeyScript::items() const {
    std::vector<ScriptItem> out;
    for (Reader r(*this); !r.atEnd(); r.next()) {
        ScriptItem item;
        item.kind = r.kind();
        item.line = r.line();
        if (item.kind == ScriptItem::Kind::kKeys) {
            item.keys.assign(r.keys().begin(), r.keys().end());
        } else {
            item.name = std::string(r.name());
            // The kind already marks a snapshot of the visible page, so its page number is just
            // kept from being negative.
            item.page = std::max(r.page(), 0);
        }
        out.push_back(std::move(item));
    }
    return out;
}

int KeyScript::Reader::line() const {
    return static_cast<int>(current().line);
}

ScriptItem::Kind KeyScript::Reader::kind() const {
    switch (current().kind) {
    case kKeysStep:
        return ScriptItem::Kind::kKeys;
    case kVisibleStep:
        return ScriptItem::Kind::kSnapVisible;
    default:
        return ScriptItem::Kind::kSnapPage;
    }
}

std::span<const Key> KeyScript::Reader::keys() const {
    if (current().kind != kKeysStep) return {};
    // With batches of 3 and 2 keys the ends are 3 and 5; at the second batch keyAt_ is 3, giving 2
    // keys from index 3.
    return std::span<const Key>(script_->keys_).subspan(keyAt_, current().end - keyAt_);
}

std::string_view KeyScript::Reader::name() const {
    if (current().kind == kKeysStep) return {};
    return std::string_view(script_->names_).substr(nameAt_, current().end - nameAt_);
}

int KeyScript::Reader::page() const {
    switch (current().kind) {
    case kPage0Step:
        return 0;
    case kPage1Step:
        return 1;
    default:
        return kVisiblePage;
    }
}

// Moves the position of the current step's own store and leaves the other alone. This must precede
// the step count, as current() depends on it. Skipping a step without this call would give the
// next one a wrong start.
void KeyScript::Reader::next() {
    (current().kind == kKeysStep ? keyAt_ : nameAt_) = current().end;
    ++step_;
}

// Leaves room for the extension: where NAME_MAX is 255, a name may have 251 characters.
std::size_t maxSnapshotNameLength() {
    return NAME_MAX - std::string_view(".png").size();
}

bool isPlainSnapshotName(std::string_view name) {
    // "." and ".." pass the character test below but name directories, so they are ruled out here.
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

ParsedScript parseKeyScript(std::string_view text) {
    KeyScript script;
    // Each step takes a line of its own and each key at least a character other than a line
    // end: bounds that cost only address space where they are not reached.
    const auto lineEnds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    script.reserve(lineEnds + 1, text.size() - lineEnds, 0);
    std::vector<Key> keys;
    int lineNumber = 0;
    // The second condition lets an empty text through once; after that the breaks below end the
    // loop, so a final line end does not count as a further line.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Removed before strip, which knows spaces and tabs only and would stop at the carriage
        // return.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = strip(line);
        if (line.empty() || line.front() == '#') {
            if (text.empty()) break;
            continue;
        }
        if (line.front() == '!') {
            // The line is stripped and starts with '!', so there is at least one word and w[0]
            // exists.
            const auto w = words(line);
            std::string_view name;
            int page = KeyScript::kVisiblePage;
            if (w[0] == "!snap" && w.size() == 2) {
                name = w[1];
            } else if (w[0] == "!page" && w.size() == 3) {
                const auto number = parseNumber(w[1], 0, 1);
                if (!number)
                    return ScriptError{lineNumber, "page must be 0 or 1: " + excerpt(w[1])};
                page = *number;
                name = w[2];
            } else {
                return ScriptError{lineNumber, "malformed directive (expected '!snap NAME' or "
                                               "'!page N NAME'): " +
                                                   excerpt(line)};
            }
            if (!isPlainSnapshotName(name)) {
                return ScriptError{lineNumber,
                                   "snapshot name must be a plain file name (letters, digits, "
                                   "'-', '_', '.'): " +
                                       excerpt(name)};
            }
            if (name.size() > maxSnapshotNameLength()) {
                return ScriptError{lineNumber, "snapshot name too long for a file name (at most " +
                                                   std::to_string(maxSnapshotNameLength()) +
                                                   " characters): " + excerpt(name)};
            }
            script.addSnapshot(lineNumber, name, page);
        } else {
            // One buffer serves all lines; addKeys copies it into the script.
            keys.clear();
            for (std::size_t i = 0; i < line.size(); ++i) {
                const char c = line[i];
                if (c == '<') {
                    // The first '>' closes the name, and setting i to it lets the loop step past
                    // it. "a<lt>b" thus gives three keys: a, < and b. A '>' outside a name is an
                    // ordinary key.
                    const std::size_t close = line.find('>', i + 1);
                    if (close == std::string_view::npos) {
                        return ScriptError{lineNumber, "unclosed '<' in key batch"};
                    }
                    const std::string_view name = line.substr(i + 1, close - i - 1);
                    const auto key = namedKey(name);
                    if (!key) {
                        return ScriptError{lineNumber, "unknown key name <" + excerpt(name) + ">"};
                    }
                    keys.push_back(*key);
                    i = close;
                } else if (c == '\t') {
                    // Reached for tabs inside the line; those at its ends were stripped and have
                    // to be written <Tab>.
                    keys.push_back(Key::character(code::kTab));
                } else if (c == '\0') {
                    return ScriptError{lineNumber, "a NUL byte is not a key (write <Code N>)"};
                } else {
                    // The cast keeps bytes above 127 positive where char is signed. Each byte is a
                    // key of its own, so a two-byte UTF-8 character gives two keys.
                    keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
                }
            }
            // The line was not empty, so the batch holds at least one key.
            script.addKeys(lineNumber, keys);
        }
        if (text.empty()) break;
    }
    return script;
}

} // namespace tsbox
