#include "console/runner/key_script.h"

#include <charconv>
#include <optional>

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

std::optional<Key> namedKey(std::string_view name) {
    struct Named {
        std::string_view name;
        Key key;
    };
    static constexpr Named kNamed[] = {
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
    for (const Named& n : kNamed) {
        if (n.name == name) return n.key;
    }
    if (name.starts_with("Code ")) {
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
            break;
        }
    }
    if (rest.starts_with("F") && !rest.starts_with("F0")) {
        if (auto n = parseNumber(rest.substr(1), 1, 12)) {
            return Key::extended(functionKeyScan(*n, modifier));
        }
    }
    return std::nullopt;
}

} // namespace

bool isPlainSnapshotName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

ParsedScript parseKeyScript(std::string_view text) {
    std::vector<ScriptItem> items;
    int lineNumber = 0;
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = strip(line);
        if (line.empty() || line.front() == '#') {
            if (text.empty()) break;
            continue;
        }
        ScriptItem item;
        item.line = lineNumber;
        if (line.front() == '!') {
            const auto w = words(line);
            if (w[0] == "!snap" && w.size() == 2) {
                item.kind = ScriptItem::Kind::kSnapVisible;
                item.name = std::string(w[1]);
            } else if (w[0] == "!page" && w.size() == 3) {
                const auto page = parseNumber(w[1], 0, 1);
                if (!page)
                    return ScriptError{lineNumber, "page must be 0 or 1: " + std::string(w[1])};
                item.kind = ScriptItem::Kind::kSnapPage;
                item.page = *page;
                item.name = std::string(w[2]);
            } else {
                return ScriptError{lineNumber, "malformed directive (expected '!snap NAME' or "
                                               "'!page N NAME'): " +
                                                   std::string(line)};
            }
            if (!isPlainSnapshotName(item.name)) {
                return ScriptError{lineNumber,
                                   "snapshot name must be a plain file name (letters, digits, "
                                   "'-', '_', '.'): " +
                                       item.name};
            }
        } else {
            item.kind = ScriptItem::Kind::kKeys;
            for (std::size_t i = 0; i < line.size(); ++i) {
                const char c = line[i];
                if (c == '<') {
                    const std::size_t close = line.find('>', i + 1);
                    if (close == std::string_view::npos) {
                        return ScriptError{lineNumber, "unclosed '<' in key batch"};
                    }
                    const std::string_view name = line.substr(i + 1, close - i - 1);
                    const auto key = namedKey(name);
                    if (!key) {
                        return ScriptError{lineNumber,
                                           "unknown key name <" + std::string(name) + ">"};
                    }
                    item.keys.push_back(*key);
                    i = close;
                } else if (c == '\t') {
                    item.keys.push_back(Key::character(code::kTab));
                } else if (c == '\0') {
                    return ScriptError{lineNumber, "a NUL byte is not a key (write <Code N>)"};
                } else {
                    item.keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
                }
            }
        }
        items.push_back(std::move(item));
        if (text.empty()) break;
    }
    return items;
}

} // namespace tsbox
