#pragma once
// Runs whole sessions in the test process, driven by a key script as the headless runner does,
// and keeps the snapshots in memory for the tests to look at.
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/runner/headless.h"
#include "console/runner/key_script.h"
#include "console/runner/snapshot.h"
#include "core/program.h"

namespace tsbox::testing {

struct ScriptRun {
    int status = -1;
    std::string out; // "beep" lines
    std::string err;
    std::map<std::string, Page> snaps;

    const Page& snap(const std::string& name) const { return snaps.at(name); }
    // Text row (1..25) of a snapshot, 80 characters.
    std::string row(const std::string& name, int r) const {
        std::string s;
        for (int c = 1; c <= Page::kColumns; ++c) s += snaps.at(name).textAt(r, c);
        return s;
    }
    // Columns first..last of a text row.
    std::string text(const std::string& name, int r, int first, int last) const {
        return row(name, r).substr(static_cast<std::size_t>(first - 1),
                                   static_cast<std::size_t>(last - first + 1));
    }
    int beeps() const {
        int n = 0;
        for (std::size_t at = out.find("beep\n"); at != std::string::npos;
             at = out.find("beep\n", at + 1)) {
            ++n;
        }
        return n;
    }
};

// A text row as the grid holds it: the text, then blanks to 80 columns.
inline std::string paddedRow(const std::string& text) {
    return text + std::string(Page::kColumns - text.size(), ' ');
}
inline const std::string kBlankRow(Page::kColumns, ' ');

// Runs the script (the runner's language) against the program, or against a run with the
// given handler table. Throws std::invalid_argument for a script that does not parse.
inline ScriptRun runScript(std::string_view script, const HandlerTable* handlers = nullptr) {
    auto parsed = parseKeyScript(script);
    if (auto* e = std::get_if<ScriptError>(&parsed)) {
        throw std::invalid_argument("line " + std::to_string(e->line) + ": " + e->message);
    }
    ScriptRun run;
    std::ostringstream out, err;
    HeadlessPresentation presentation(
        std::move(std::get<0>(parsed)),
        [&run](const std::string& name, const Page& page) {
            run.snaps.insert_or_assign(name, page);
        },
        out, err);
    Console console(presentation);
    run.status = handlers ? runProgram(console, *handlers) : runProgram(console);
    run.out = out.str();
    run.err = err.str();
    return run;
}

} // namespace tsbox::testing
