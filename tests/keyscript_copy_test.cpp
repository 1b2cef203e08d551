// The browser tests type the runner's key scripts at the page through their own copy of the
// script language (tests/web/keyscript.mjs). Its named keys must be the runner's, and each must
// reach the program, through the page's key table and the shared keyboard rules, as the key the
// runner types for that name.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "console/frontend/key_rules.h"
#include "console/runner/key_script.h"
#include "console/web/web_keys.h"

namespace tsbox {
namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string copyText() {
    return slurp(std::string(TSBOX_SOURCE_DIR) + "/tests/web/keyscript.mjs");
}

struct Event {
    std::string key;
    std::string code;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The entries of `const namedKeys = { Name: { key: '...', code: '...', ctrlKey: true }, ... };`.
std::map<std::string, Event> namedKeysOf(const std::string& js) {
    const auto start = js.find("const namedKeys = {");
    const auto end = js.find("};", start);
    if (start == std::string::npos || end == std::string::npos) return {};
    const std::string table = js.substr(start, end - start);
    const std::regex entry(
        R"((\w+|'[^']+'):\s*\{\s*key:\s*'([^']*)',\s*code:\s*'([^']*)'([^}]*)\})");
    std::map<std::string, Event> out;
    for (auto it = std::sregex_iterator(table.begin(), table.end(), entry);
         it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[1];
        if (name.front() == '\'') name = name.substr(1, name.size() - 2);
        const std::string flags = (*it)[4];
        out[name] = Event{(*it)[2], (*it)[3], flags.find("shiftKey: true") != std::string::npos,
                          flags.find("ctrlKey: true") != std::string::npos,
                          flags.find("altKey: true") != std::string::npos};
    }
    return out;
}

TEST(KeyScriptCopy, TheSameNamedKeysAsTheRunner) {
    const std::map<std::string, Event> copy = namedKeysOf(copyText());
    ASSERT_FALSE(copy.empty()) << "no namedKeys table found in tests/web/keyscript.mjs";
    std::map<std::string, Key> runner;
    for (const NamedKey& n : namedKeys()) runner[std::string(n.name)] = n.key;
    for (const auto& [name, key] : runner) {
        SCOPED_TRACE("<" + name + ">");
        const auto found = copy.find(name);
        ASSERT_NE(found, copy.end()) << "missing from the browser tests' copy";
        const Event& e = found->second;
        const BrowserKey browser{e.key, e.code, e.shift, e.ctrl, e.alt, false, false};
        EXPECT_EQ(meaningOf(browserKeyEvent(browser)), KeyMeaning::keystroke(key));
    }
    for (const auto& [name, event] : copy) {
        EXPECT_TRUE(runner.count(name)) << "<" << name << "> is not a name of the runner's";
    }
}

TEST(KeyScriptCopy, FunctionKeysAndCodesAsTheRunnerReadsThem) {
    const std::string js = copyText();
    // <F1> ... <F12> with one of Shift+, Ctrl+, Alt+.
    EXPECT_NE(js.find(R"(/^(Shift\+|Ctrl\+|Alt\+)?F([1-9]|1[0-2])$/)"), std::string::npos);
    // <Code N> of a control code: the runner's named key of that code.
    const auto start = js.find("const control = {");
    ASSERT_NE(start, std::string::npos);
    const std::string line = js.substr(start, js.find('}', start) - start);
    const std::regex entry(R"((\d+):\s*'([^']+)')");
    int entries = 0;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), entry);
         it != std::sregex_iterator(); ++it, ++entries) {
        const int code = std::stoi((*it)[1]);
        const std::string name = (*it)[2];
        bool found = false;
        for (const NamedKey& n : namedKeys()) {
            if (n.name == name) {
                found = true;
                EXPECT_EQ(n.key, Key::character(static_cast<std::uint8_t>(code))) << name;
            }
        }
        EXPECT_TRUE(found) << name;
    }
    EXPECT_EQ(entries, 5);
}

} // namespace
} // namespace tsbox
