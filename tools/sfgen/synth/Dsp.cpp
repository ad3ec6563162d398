/*
 * Implements filter designs, a resonator bank and operations on whole signals. The Biquad
 * factories compute coefficients that the constructor divides by a0, and ResonatorBank adds the
 * outputs of such band passes to a dry path. Filters carry state from sample to sample, so an
 * independent signal needs its own filter object. TruncateWithFade and LimitPeaks change the
 * signal in place; PeakOf and AudibleLength only read it.
 */
#include "synth/Dsp.h"

#include <algorithm>

Biquad Biquad::LowPass(double hz, double q, double sampleRate) {
    // Needs q above zero and hz below half the sample rate: beyond that sin(w), and with it alpha,
    // turns negative and the filter becomes unstable.
    const double w = kTwoPi * hz / sampleRate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighPass(double hz, double q, double sampleRate) {
    const double w = kTwoPi * hz / sampleRate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::BandPass(double hz, double q, double sampleRate) {
    const double w = kTwoPi * hz / sampleRate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::ProcessCircular(std::vector<double>& loop) {
    for (double s : loop) Process(s);
    for (double& s : loop) s = Process(s);
}

ResonatorBank::ResonatorBank(const std::vector<Resonance>& resonances, double dryGain, double sampleRate)
    : m_dry(dryGain) {
    for (const Resonance& r : resonances) {
        // At 44100 Hz this leaves out resonances from 19845 Hz up. Their gains are left out too,
        // so m_filters and m_gains stay paired by index.
        if (r.hz >= 0.45 * sampleRate) continue;
        m_filters.push_back(Biquad::BandPass(r.hz, r.q, sampleRate));
        m_gains.push_back(r.gain);
    }
}

double ResonatorBank::Process(double x) {
    double y = m_dry * x;
    for (std::size_t i = 0; i < m_filters.size(); ++i) y += m_gains[i] * m_filters[i].Process(x);
    return y;
}

double PeakOf(const std::vector<float>& signal) {
    double peak = 0.0;
    for (float s : signal) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

std::size_t AudibleLength(const std::vector<float>& signal, double sampleRate, double floorDb) {
    const std::size_t frame = std::max<std::size_t>(1, static_cast<std::size_t>(0.01 * sampleRate));
    // Frame RMS is compared with a share of the sample peak: -60 dB means a thousandth of it. A
    // silent signal never exceeds its zero threshold and gives length 0.
    const double threshold = PeakOf(signal) * DbToGain(floorDb);
    std::size_t last = 0;
    for (std::size_t start = 0; start < signal.size(); start += frame) {
        const std::size_t end = std::min(signal.size(), start + frame);
        double sum = 0.0;
        for (std::size_t i = start; i < end; ++i) sum += static_cast<double>(signal[i]) * signal[i];
        // The last frame may be short, so the mean uses its real length. A later loud frame moves
        // the end past a quiet gap.
        if (std::sqrt(sum / static_cast<double>(end - start)) > threshold) last = end;
    }
    return last;
}

void TruncateWithFade(std::vector<float>& signal, std::size_t length, double fadeSeconds, double sampleRate) {
    if (length < signal.size()) signal.resize(length);
    const std::size_t fade = std::min(signal.size(), static_cast<std::size_t>(fadeSeconds * sampleRate));
    for (std::size_t i = 0; i < fade; ++i) {
        // Counts back from the end, so the final sample becomes exactly zero. With a fade of 4
        // samples the weights from the end are 0, 0.146, 0.5 and 0.854.
        const double w = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fade));
        signal[signal.size() - 1 - i] = static_cast<float>(signal[signal.size() - 1 - i] * w);
    }
}

void LimitPeaks(std::vector<float>& signal, double ceiling, double sampleRate) {
    const std::size_t n = signal.size(), ahead = std::max<std::size_t>(1, static_cast<std::size_t>(0.0015 * sampleRate));
    if (PeakOf(signal) <= ceiling) return;
    std::vector<double> need(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double a = std::fabs(signal[i]);
        // With a ceiling of 1.0, a sample of 2.0 needs gain 0.5.
        need[i] = a > ceiling ? ceiling / a : 1.0;
    }
    // Lowest need within the look-ahead, then a smooth recovery.
    std::vector<double> held(n);
    const double release = 1.0 - std::exp(-1.0 / (0.03 * sampleRate));
    double previous = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        double m = 1.0;
        for (std::size_t j = i; j < std::min(n, i + ahead); ++j) m = std::min(m, need[j]);
        // The gain drops at once to a lower need but climbs back only by the release share,
        // regaining about 63% of the missing gain in 30 ms.
        previous = std::min(m, previous + (1.0 - previous) * release);
        held[i] = previous;
    }
    // Averaging over the look-ahead span keeps the gain at or below what each peak needs (before the
    // start, the first value stands in: it is the lowest need of the first span).
    double sum = held.empty() ? 0.0 : held[0] * static_cast<double>(ahead);
    for (std::size_t i = 0; i < n; ++i) {
        // The span holds held[i - ahead + 1] to held[i]; each of these looked ahead as far as
        // sample i, so none exceeds need[i].
        sum += held[i] - (i >= ahead ? held[i - ahead] : held[0]);
        signal[i] = static_cast<float>(signal[i] * sum / static_cast<double>(ahead));
    }
}
