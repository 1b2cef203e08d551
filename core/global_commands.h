#pragma once
// The commands that act on the whole run: F8 switches the unit in which Vas is typed, F9 clears
// the graph with the two-page flip, F10 ends the run.

namespace tsbox {

class Session;

void toggleUnit(Session& session);              // returns to where it was called
[[noreturn]] void clearGraph(Session& session); // back to the main loop
[[noreturn]] void exitRun(Session& session);    // ends the run with status 0

// Whether the clear counter counts as even, by the clear's floating-point parity test.
bool clearCountIsEven(short clearCount);

} // namespace tsbox
