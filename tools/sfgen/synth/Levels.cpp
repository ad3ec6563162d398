#include "synth/Levels.h"

#include "analysis/Measure.h"
#include "synth/Dsp.h"

void LevelLoudness(std::vector<float>& pcm, double sampleRate, double targetLufs, double peakCeiling) {
    for (int pass = 0; pass < 3; ++pass) {
        const double gain = DbToGain(targetLufs - MeasureLoudness(pcm.data(), pcm.size(), sampleRate).momentaryMax);
        for (float& v : pcm) v = static_cast<float>(v * gain);
        if (peakCeiling <= 0.0 || PeakOf(pcm) <= peakCeiling) return;
        LimitPeaks(pcm, peakCeiling, sampleRate);
    }
}
