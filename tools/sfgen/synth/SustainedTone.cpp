/*
 * Prepares the parts of a looped tone and joins them. PlanLoop fixes the loop in whole samples,
 * Wavetable and LoopNoise give tone and noise that repeat without a break, and FinishLoop cuts the
 * rendered signal to the plan's total length and rewrites its tail. The plan given to FinishLoop
 * must be the one the signal was rendered with, or the copied tail will not match.
 */
#include "synth/SustainedTone.h"

#include <cmath>
#include <complex>

#include "analysis/Fft.h"
#include "synth/Rng.h"

LoopPlan PlanLoop(double hz, double sampleRate, double loopStartSeconds, double loopSeconds) {
    LoopPlan plan;
    plan.sampleRate = sampleRate;
    plan.loopStart = static_cast<std::size_t>(loopStartSeconds * sampleRate);
    plan.cycles = std::max<std::int64_t>(1, std::llround(hz * loopSeconds));
    // Rounding to whole samples shifts the pitch a little, and Hz() gives the result: 441.3 Hz at
    // 32000 over 1 s makes 441 cycles in 31978 samples, or about 441.303 Hz.
    plan.loopLength = static_cast<std::size_t>(std::llround(static_cast<double>(plan.cycles) * sampleRate / hz));
    return plan;
}

Wavetable::Wavetable(const std::vector<double>& amplitudes, const std::vector<double>& phases) {
    constexpr std::size_t kSize = 4096;
    std::vector<std::complex<double>> spectrum(kSize);
    // Harmonics stop below the middle bin, so a bin and its mirror never coincide.
    for (std::size_t h = 0; h < amplitudes.size() && h + 1 < kSize / 2; ++h) {
        // sin(2 pi (h+1) t + phase) as a pair of conjugate bins.
        const std::complex<double> c = std::polar(amplitudes[h] / 2.0, (h < phases.size() ? phases[h] : 0.0) - kPi / 2);
        spectrum[h + 1] = c;
        spectrum[kSize - h - 1] = std::conj(c);
    }
    // Inverse transform through the forward one: conj(FFT(conj(x))).
    for (auto& v : spectrum) v = std::conj(v);
    Fft(spectrum);
    m_table.resize(kSize);
    for (std::size_t i = 0; i < kSize; ++i) m_table[i] = spectrum[i].real();
}

double Wavetable::At(double cycles) const {
    const double n = static_cast<double>(m_table.size());
    double pos = (cycles - std::floor(cycles)) * n;
    const std::size_t i = static_cast<std::size_t>(pos);
    const double t = pos - static_cast<double>(i);
    const std::size_t mask = m_table.size() - 1;
    // The power-of-two size lets the mask wrap both ends: at i = 0, i - 1 overflows and masks to
    // 4095.
    const double y0 = m_table[(i - 1) & mask], y1 = m_table[i & mask], y2 = m_table[(i + 1) & mask], y3 = m_table[(i + 2) & mask];
    return y1 + 0.5 * t * (y2 - y0 + t * (2.0 * y0 - 5.0 * y1 + 4.0 * y2 - y3 + t * (3.0 * (y1 - y2) + y3 - y0)));
}

LoopNoise::LoopNoise(std::size_t loopLength, std::uint64_t seed, std::vector<Biquad> filters) {
    Rng rng(seed);
    m_noise.resize(loopLength);
    for (double& v : m_noise) v = rng.Gauss();
    for (Biquad& f : filters) f.ProcessCircular(m_noise);
}

RenderedNote FinishLoop(std::vector<double> signal, const LoopPlan& plan) {
    RenderedNote note;
    note.looped = true;
    note.loopStart = plan.loopStart;
    note.loopEnd = plan.loopStart + plan.loopLength;
    signal.resize(plan.TotalLength());
    // Runs forward, so a loop shorter than the 64-sample tail repeats from samples already copied.
    for (std::size_t i = note.loopEnd; i < signal.size(); ++i) signal[i] = signal[i - plan.loopLength];
    note.pcm.assign(signal.begin(), signal.end());
    return note;
}
