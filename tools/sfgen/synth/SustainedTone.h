#pragma once
// Sustained tones that loop without a seam. After its attack a sustained note is made exactly
// periodic over the loop: the loop holds a whole number of periods of every component (each reed's
// pitch, the slow beating between reeds, the bellows' swell, the breath noise), so the sample's loop
// joins end to start as the live sound would continue.

#include <cstdint>
#include <vector>

#include "synth/Dsp.h"
#include "synth/MelodicBuilder.h"

// Where the loop sits and how many cycles of a tone near `hz` it holds.
struct LoopPlan {
    double sampleRate;
    std::size_t loopStart;
    std::size_t loopLength;
    std::int64_t cycles;  // periods of the fundamental inside the loop
    // The fundamental that fits the loop exactly (within a hundredth of a cent of the request).
    double Hz() const { return static_cast<double>(cycles) * sampleRate / static_cast<double>(loopLength); }
    std::size_t TotalLength() const { return loopStart + loopLength + 64; }
};
LoopPlan PlanLoop(double hz, double sampleRate, double loopStartSeconds, double loopSeconds);

// One period of a waveform with the given harmonic amplitudes and phases (index 0 is the first
// harmonic), read with cubic interpolation.
class Wavetable {
public:
    Wavetable(const std::vector<double>& amplitudes, const std::vector<double>& phases);
    double At(double cycles) const;  // any real phase, in cycles

private:
    std::vector<double> m_table;
};

// Phase, in cycles, of a component that makes exactly `cycles` turns per loop of `loopLength` samples,
// counted from sample 0 so that it is the same at n and n + loopLength.
inline double LoopPhase(std::size_t n, std::int64_t cycles, std::size_t loopLength) {
    const std::int64_t l = static_cast<std::int64_t>(loopLength);
    return static_cast<double>((static_cast<std::int64_t>(n) % l) * cycles % l) / static_cast<double>(l);
}

// A loop's worth of noise, filtered as if it repeated forever, read at any sample index.
class LoopNoise {
public:
    LoopNoise(std::size_t loopLength, std::uint64_t seed, std::vector<Biquad> filters);
    double At(std::size_t n) const { return m_noise[n % m_noise.size()]; }

private:
    std::vector<double> m_noise;
};

// Rise from 0 to 1 over `seconds` along a raised-cosine, 1 after.
inline double Rise(double t, double seconds) {
    if (t >= seconds) return 1.0;
    const double s = std::sin(0.5 * kPi * t / seconds);
    return s * s;
}

// Finishes a rendered sustained note: filters that ring longer than the attack have settled by the
// loop start, so the loop is periodic; the samples after the loop repeat its beginning exactly, so a
// player interpolating across the seam reads the same values it would read inside the loop.
RenderedNote FinishLoop(std::vector<double> signal, const LoopPlan& plan);
