#pragma once
// Turns a melodic instrument's recipe into samples, a SoundFont instrument and its note texts. A few
// notes across the range are rendered; the notes between play the nearest rendering, resampled. Each
// rendering's pitch is measured and trimmed through its sample rate, and its level is evened out.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "synth/BuiltInstrument.h"

struct RenderedNote {
    std::vector<float> pcm;
    bool looped = false;
    std::size_t loopStart = 0, loopEnd = 0;
};

struct MelodicInstrument {
    std::string name;
    int sampleRate = 32000;
    std::vector<int> roots;  // notes that are rendered, ascending
    int middleSa = 61;       // the middle octave's Sa, for the sargam texts
    int labelLo = 36, labelHi = 96;
    int referenceNote = 61;
    double releaseSeconds = 0.3;
    bool sustains = false;  // looped: sounds as long as the key is held
    // An unlooped rendering still sounding at its end fades out over this long instead of stopping.
    double tailFadeSeconds = 0.05;
    // Where the pitch of an unlooped note is measured (looped notes are measured over their loop).
    double pitchFrom = 0.3, pitchSeconds = 1.0;
    int pitchHarmonics = 6;
    std::function<RenderedNote(int note, double hz, double sampleRate, std::uint64_t seed)> render;
};

BuiltInstrument BuildMelodic(const MelodicInstrument& recipe, unsigned threads);
