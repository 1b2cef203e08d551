#pragma once
// The program's entry: one whole run of the enclosure designer on a Console, with the handlers
// of F1..F10. The one place that wires the designs and the construction calculators to their
// function keys.
#include "console/console.h"
#include "core/main_loop.h"

namespace tsbox {

// Returns the run's exit status.
int runProgram(Console& console);

// The handlers of F1..F10.
HandlerTable functionKeyTable();

} // namespace tsbox
