#include "core/program.h"

#include "construction/calculators.h"
#include "core/global_commands.h"
#include "design/designs.h"

namespace tsbox {

HandlerTable functionKeyTable() {
    return HandlerTable{
        ventedDesign,   // F1 "VENTED"
        sealedDesign,   // F2 "SEALED"
        Handler{},      // F3 (none)
        maximumOutput,  // F4 "SPL"
        portDimensions, // F5 "PORT"
        boxDimensions,  // F6 "SIZES"
        Handler{},      // F7 (none)
        toggleUnit,     // F8 unit label
        clearGraph,     // F9 "CLEAR"
        exitRun,        // F10 "EXIT"
    };
}

int runProgram(Console& console) {
    return runProgram(console, functionKeyTable());
}

} // namespace tsbox
