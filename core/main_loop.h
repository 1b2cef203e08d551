#pragma once
// A whole run with a given handler table: start-up, arming of the function keys, then the main
// loop until the run ends (F10, Ctrl+C in an entry line, or the presentation ending it). Each
// call is an independent run with its own design state, so many runs can share one process.
#include "console/console.h"
#include "core/session.h"

namespace tsbox {

// Returns the run's exit status.
int runProgram(Console& console, HandlerTable handlers);

// The main loop: "Ready" at row 23, column 71, then waiting for a function key. Never returns;
// the run ends inside it by EndRun.
[[noreturn]] void runMainLoop(Session& session);

} // namespace tsbox
