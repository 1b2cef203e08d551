/*
 * Builds the whole beep in one buffer: a sine shaped by an envelope, followed by the zeros the
 * buffer was filled with.
 */
#include "console/frontend/beep.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tsbox {

std::vector<std::int16_t> beepSamples() {
    const int tone = kBeepRate * kBeepToneMs / 1000;
    const int ramp = kBeepRate * kBeepRampMs / 1000;
    std::vector<std::int16_t> samples(tone + kBeepRate * kBeepPauseMs / 1000, 0);
    for (int i = 0; i < tone; ++i) {
        // A raised-cosine ramp at each end of the tone.
        const int edge = std::min(i, tone - 1 - i);
        // With a ramp of 240 samples, edge 0 gives 0, 120 gives 0.5 and 240 gives full level.
        const double envelope =
            edge >= ramp ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * edge / ramp);
        const double wave = std::sin(2.0 * std::numbers::pi * kBeepHz * i / kBeepRate);
        samples[i] =
            static_cast<std::int16_t>(std::lround(32767.0 * kBeepAmplitude * envelope * wave));
    }
    return samples;
}

} // namespace tsbox
