#pragma once
// The program's entry: one whole run of the enclosure designer on a Console. Start-up, arming of
// the function keys, then the main loop until the run ends (F10, Ctrl+C in an entry line, or the
// presentation ending it). Returns the run's exit status; each call is an independent run with
// its own design state, so many runs can share one process.
#include "console/console.h"
#include "core/session.h"

namespace tsbox {

int runProgram(Console& console);
// The same with another handler table (used to try the dispatch rules with small handlers).
int runProgram(Console& console, HandlerTable handlers);

// The main loop: "Ready" at row 23, column 71, then waiting for a function key. Never returns;
// the run ends inside it by EndRun.
[[noreturn]] void runMainLoop(Session& session);

// The handlers of F1..F10.
HandlerTable functionKeyTable();

} // namespace tsbox
