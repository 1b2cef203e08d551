#pragma once
// Start-up: the run's fixed labels and first values, the graphics screen, and the graph frame on
// both pages.
#include "console/console.h"
#include "core/design_state.h"

namespace tsbox {

// Fills the record, enters the graphics screen and draws the graph frame on both pages; page 0
// is left active and visible, page 1 as the clean spare.
void startUp(DesignState& state, Console& console);

} // namespace tsbox
