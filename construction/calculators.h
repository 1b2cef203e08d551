#pragma once
// The construction calculators behind F5 and F6, text only: the length of a port for a box
// volume and tuning, and the dimensions of a box for a volume. Each ends at a continuation
// prompt: D or d calculates again, Return goes back to the main loop.

namespace tsbox {

class Session;

[[noreturn]] void portDimensions(Session& session); // F5
[[noreturn]] void boxDimensions(Session& session);  // F6

} // namespace tsbox
