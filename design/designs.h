#pragma once
// The enclosure designs behind F1, F2 and F4: the vented box, the sealed box and the maximum
// output a driver can deliver. Each takes its entries in the prompt area, prints its results
// beside them, adds its curve to the graph, prints "Done" and goes back to the main loop.

namespace tsbox {

class Session;

// Vas, Qts and Fs on rows 20..22 with the keep-previous rule and the litre conversion of Vas.
void enterDriverParameters(Session& session);

// The end of every design: "Done" at row 23, column 65, then back to the main loop.
[[noreturn]] void finishDesign(Session& session);

[[noreturn]] void ventedDesign(Session& session);  // F1
[[noreturn]] void sealedDesign(Session& session);  // F2
[[noreturn]] void maximumOutput(Session& session); // F4

} // namespace tsbox
