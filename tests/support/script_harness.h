#pragma once
// Runs whole sessions in the test process, driven by a key script as the headless runner does,
// and keeps the snapshots in memory for the tests to look at. A recording run also keeps the
// design state that chosen handlers leave when they go back to the main loop.
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "core/program.h"
#include "tests/support/headless_console.h"

namespace tsbox::test_support {

// The keys of entry lines, one script line each: the entry's text, then Enter. An empty entry
// is Enter alone.
inline std::string entryKeys(std::initializer_list<std::string_view> entries) {
    std::string keys;
    for (std::string_view e : entries) {
        keys += e;
        keys += "<Enter>\n";
    }
    return keys;
}

// The same from the entries written one after the other, each ended by '|': "2|.4|30||" is
// four entries, the last one empty.
inline std::string entryKeysOf(std::string_view separated) {
    std::string keys;
    std::size_t at = 0;
    for (std::size_t bar = separated.find('|'); bar != std::string_view::npos;
         at = bar + 1, bar = separated.find('|', at)) {
        keys += separated.substr(at, bar - at);
        keys += "<Enter>\n";
    }
    keys += separated.substr(at); // typed, and left open
    return keys;
}

struct ScriptRun {
    int status = -1;
    std::string out; // "beep" lines
    std::string err;
    std::map<std::string, Page> snaps;

    const Page& snap(const std::string& name) const { return snaps.at(name); }
    // Text row (1..25) of a snapshot, 80 characters.
    std::string row(const std::string& name, int r) const { return rowText(snaps.at(name), r); }
    // Columns first..last of a text row.
    std::string text(const std::string& name, int r, int first, int last) const {
        return row(name, r).substr(static_cast<std::size_t>(first - 1),
                                   static_cast<std::size_t>(last - first + 1));
    }
    // As many characters as `expected` has, from row r, column c: what stands where the
    // expected text should.
    std::string textAt(const std::string& name, int r, int c, std::string_view expected) const {
        return row(name, r).substr(static_cast<std::size_t>(c - 1), expected.size());
    }
    int beeps() const { return countBeeps(out); }
};

// Runs the script (the runner's language) against the program, or against a run with the
// given handler table. Throws std::invalid_argument for a script that does not parse.
inline ScriptRun runScript(std::string_view script, const HandlerTable* handlers = nullptr) {
    HeadlessConsole h(script);
    ScriptRun run;
    run.status = handlers ? runProgram(h.console, *handlers) : runProgram(h.console);
    run.out = h.out.str();
    run.err = h.err.str();
    run.snaps = std::move(h.snaps);
    return run;
}

struct RecordedRun {
    ScriptRun run;
    DesignState state; // as the last recorded handler that went back to the main loop left it
    int handlersEnded = 0;

    std::string row(const std::string& snap, int r) const { return run.row(snap, r); }
    std::string text(const std::string& snap, int r, int first, int last) const {
        return run.text(snap, r, first, last);
    }
    std::string textAt(const std::string& snap, int r, int c, std::string_view expected) const {
        return run.textAt(snap, r, c, expected);
    }
};

// Runs the script with the real handlers; those of `keys` keep the state they end with.
inline RecordedRun runRecording(std::string_view script, std::initializer_list<int> keys) {
    RecordedRun out;
    HandlerTable table = functionKeyTable();
    for (int key : keys) {
        Handler handler = table[key - 1];
        table[key - 1] = [handler, &out](Session& s) {
            try {
                handler(s);
            } catch (const BackToMainLoop&) {
                out.state = s.state;
                ++out.handlersEnded;
                throw;
            }
        };
    }
    out.run = runScript(script, &table);
    return out;
}

} // namespace tsbox::test_support
