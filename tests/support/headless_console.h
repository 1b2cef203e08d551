#pragma once
// A Console on the headless presentation, for tests that drive the Console or one routine
// directly: the keys of a key script arrive at its waits, snapshots are kept in memory, and a
// wait with the script used up ends the run with status 0 (EndRun).
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/runner/headless.h"
#include "console/runner/key_script.h"
#include "tests/support/screen_text.h"

namespace tsbox::test_support {

// A key script parsed; a script that does not parse is a fault of the test.
inline KeyScript parsedScript(std::string_view script) {
    auto parsed = parseKeyScript(script);
    if (auto* e = std::get_if<ScriptError>(&parsed)) {
        throw std::invalid_argument("line " + std::to_string(e->line) + ": " + e->message);
    }
    return std::move(std::get<KeyScript>(parsed));
}

struct HeadlessConsole {
    explicit HeadlessConsole(std::string_view script = "")
        : HeadlessConsole(parsedScript(script)) {}
    // A script made key by key (the fuzz targets').
    explicit HeadlessConsole(KeyScript script)
        : presentation(
              std::move(script),
              [this](const std::string& name, const Page& page) {
                  snaps.insert_or_assign(name, page);
              },
              out, err) {}
    HeadlessConsole(const HeadlessConsole&) = delete;
    HeadlessConsole& operator=(const HeadlessConsole&) = delete;

    int beeps() const { return countBeeps(out.str()); }
    std::string row(int page, int r) const { return rowText(console.page(page), r); }

    std::map<std::string, Page> snaps;
    std::ostringstream out, err;
    HeadlessPresentation presentation;
    Console console{presentation};
};

} // namespace tsbox::test_support
