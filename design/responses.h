#pragma once
// The level functions behind the curves of the three designs, given a frequency in Hz. They read
// the results the designs leave in the state; the sealed and maximum-output ones also write the
// scratch fields they are defined through. None of them fails: where a formula has no real value
// the level is not a finite number, and the sweeps draw no point for it.
#include <limits>

namespace tsbox {

// Entries are not range-tested, so the formulas meet zero divisors, logarithms of zero or of
// negative numbers and overflows; IEEE arithmetic turns each into an infinity or a NaN.
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<float>::is_iec559);

struct DesignState;

// Level in dB of the vented box: the fourth-order high-pass of `fs` and the four coefficients.
float ventedResponseLevel(const DesignState& state, float frequency);

// Level in dB of the sealed box: the second-order high-pass of `fcb` and `qtc`. Stores
// `responseRatio`, `responseRatioSquared` and `responseGain`.
float sealedResponseLevel(DesignState& state, float frequency);

// The highest level the driver delivers at a frequency, relative to `referenceLevel`. Stores
// `excursionTerm` and `excursionLevel` (the excursion-limited level capped at `thermalLimit`).
double maximumOutputLevel(DesignState& state, float frequency);

} // namespace tsbox
