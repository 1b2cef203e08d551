#pragma once
// The beep of a refused key, the same sound in every window: a short 800 Hz tone with soft
// edges, then a little silence so that beeps in a row stay apart. A front end plays the samples
// its own way (a queue of the sound device, a WAVE file in memory).
#include <cstdint>
#include <vector>

namespace tsbox {

inline constexpr int kBeepRate = 48000; // samples a second, mono
inline constexpr int kBeepHz = 800;
inline constexpr int kBeepToneMs = 120;
inline constexpr int kBeepPauseMs = 40; // silence after the tone
inline constexpr int kBeepRampMs = 5;   // the tone's soft edges: no clicks
inline constexpr double kBeepAmplitude = 0.25;

// The beep as signed 16-bit samples at kBeepRate: the tone, then the pause.
std::vector<std::int16_t> beepSamples();

} // namespace tsbox
