#pragma once
// The main loop, where every run waits for its function keys (a whole run: runProgram in
// core/program.h).
#include "core/session.h"

namespace tsbox {

// The main loop: "Ready" at row 23, column 71, then waiting for a function key. Never returns;
// the run ends inside it by EndRun.
[[noreturn]] void runMainLoop(Session& session);

} // namespace tsbox
