// The beep every window plays: its length, loudness, soft edges and the silence after it.
#include "console/frontend/beep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace tsbox {
namespace {

TEST(Beep, ATone800HzWithSoftEdgesThenSilence) {
    const std::vector<std::int16_t> s = beepSamples();
    const int tone = kBeepRate * kBeepToneMs / 1000;
    ASSERT_EQ(static_cast<int>(s.size()), tone + kBeepRate * kBeepPauseMs / 1000);
    // Loud in the middle, never clipped.
    const auto peak = [&](int from, int to) {
        int most = 0;
        for (int i = from; i < to; ++i) most = std::max(most, std::abs(int{s[i]}));
        return most;
    };
    EXPECT_NEAR(peak(tone / 4, 3 * tone / 4), 32767 * kBeepAmplitude, 2);
    // The edges rise and fall: the first and last millisecond stay far below the peak.
    const int ms = kBeepRate / 1000;
    EXPECT_LT(peak(0, ms), 32767 * kBeepAmplitude * 0.15);
    EXPECT_LT(peak(tone - ms, tone), 32767 * kBeepAmplitude * 0.15);
    // The pause is silent.
    EXPECT_EQ(peak(tone, static_cast<int>(s.size())), 0);
    // 800 Hz: one rising zero crossing every 60 samples in the steady part.
    int rising = 0;
    for (int i = tone / 4; i < 3 * tone / 4; ++i) rising += s[i - 1] < 0 && s[i] >= 0;
    EXPECT_NEAR(rising, (tone / 2) * kBeepHz / kBeepRate, 1);
}

} // namespace
} // namespace tsbox
