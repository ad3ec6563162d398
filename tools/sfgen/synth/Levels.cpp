/*
 * Scales a signal towards a target loudness, measuring again on each pass because limiting peaks
 * changes the loudness just set.
 */
#include "synth/Levels.h"

#include <cmath>

#include "analysis/Measure.h"
#include "synth/Dsp.h"

void LevelLoudness(std::vector<float>& pcm, double sampleRate, double targetLufs, double peakCeiling) {
    // Stops after eight passes even if the target is not met.
    for (int pass = 0; pass < 8; ++pass) {
        const double error = targetLufs - MeasureLoudness(pcm.data(), pcm.size(), sampleRate).momentaryMax;
        const bool peaksHeld = peakCeiling <= 0.0 || PeakOf(pcm) <= peakCeiling;
        if (std::fabs(error) < 0.05 && peaksHeld) return;
        // An error of 6 gives a gain of about 1.995.
        const double gain = DbToGain(error);
        for (float& v : pcm) v = static_cast<float>(v * gain);
        if (peakCeiling > 0.0) LimitPeaks(pcm, peakCeiling, sampleRate);
    }
}
