#pragma once
// Levelling a rendering: its loudest 400 ms brought to a target loudness, the sharpest transients held
// under a ceiling. Limiting takes a little loudness off, so the two steps are repeated until both hold.

#include <vector>

// `peakCeiling` 0 leaves the peaks alone (loops must stay untouched by a limiter's memory).
void LevelLoudness(std::vector<float>& pcm, double sampleRate, double targetLufs, double peakCeiling);
