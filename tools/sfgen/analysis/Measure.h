#pragma once
// Measurements of rendered sounds: pitch, spectral peaks, decay time and loudness. The generator uses
// them to trim pitch and balance levels; the listening gallery and the tests use them to report and
// check what the sample set sounds like.

#include <cstddef>
#include <vector>

struct SpectralPeak {
    double hz;
    double magnitudeDb;  // relative to the strongest peak found
};

// Fundamental of a harmonic sound near `expectedHz` (searched within +-`searchCents`), from the
// precise positions of its first `harmonics` partials, each weighted by its strength. Partials more
// than 40 dB below the strongest one are ignored. Returns 0 when nothing is found.
double EstimatePitch(const float* signal, std::size_t length, double sampleRate, double expectedHz, int harmonics,
                     double searchCents = 60.0);

// The strongest `count` spectral peaks between `minHz` and `maxHz`, strongest first.
std::vector<SpectralPeak> FindPeaks(const float* signal, std::size_t length, double sampleRate, double minHz,
                                    double maxHz, std::size_t count);

// Time for the sound to fall by 60 dB, extrapolated from the -5..-25 dB span of its energy decay
// curve (backward integration). 0 when the sound never falls that far.
double DecayTime(const float* signal, std::size_t length, double sampleRate);

// Loudness after the broadcast K-weighting, in LUFS: the loudest 400 ms window (momentary maximum)
// and the gated mean over the whole signal (integrated).
struct Loudness {
    double momentaryMax;
    double integrated;
};
Loudness MeasureLoudness(const float* signal, std::size_t length, double sampleRate);
