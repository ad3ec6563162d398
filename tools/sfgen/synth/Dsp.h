#pragma once
// Building blocks shared by the instrument models: unit conversions, filters and envelopes.

#include <cmath>
#include <vector>

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

inline double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline double HzToMidi(double hz) { return 69.0 + 12.0 * std::log2(hz / 440.0); }
inline double CentsBetween(double hz, double referenceHz) { return 1200.0 * std::log2(hz / referenceHz); }
inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
// Per-sample amplitude factor of an exponential decay that falls 60 dB in t60 seconds.
inline double DecayFactor(double t60, double sampleRate) { return std::exp(-6.907755278982137 / (t60 * sampleRate)); }

// Second-order section in direct form I. Designs follow the usual audio cookbook formulas.
class Biquad {
public:
    static Biquad LowPass(double hz, double q, double sampleRate);
    static Biquad HighPass(double hz, double q, double sampleRate);
    // Band pass with 0 dB gain at the centre.
    static Biquad BandPass(double hz, double q, double sampleRate);
    // A section given by its coefficients (a0 normalises the rest).
    static Biquad Raw(double b0, double b1, double b2, double a0, double a1, double a2) {
        return Biquad(b0, b1, b2, a0, a1, a2);
    }

    double Process(double x) {
        const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }
    // Filters a loop of samples as if it repeated forever: the filter runs around it once to reach its
    // steady state, then again to write the output, so the result joins seamlessly end to start.
    void ProcessCircular(std::vector<double>& loop);

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : m_b0(b0 / a0), m_b1(b1 / a0), m_b2(b2 / a0), m_a1(a1 / a0), m_a2(a2 / a0) {}
    double m_b0, m_b1, m_b2, m_a1, m_a2;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// One-pole low pass, y += a (x - y), with the cut-off given in Hz.
class OnePole {
public:
    OnePole(double hz, double sampleRate) : m_a(1.0 - std::exp(-kTwoPi * hz / sampleRate)) {}
    double Process(double x) { return m_y += m_a * (x - m_y); }

private:
    double m_a;
    double m_y = 0.0;
};

// Removes the DC offset that nonlinear models leave behind.
class DcBlocker {
public:
    explicit DcBlocker(double sampleRate, double hz = 12.0) : m_r(1.0 - kTwoPi * hz / sampleRate) {}
    double Process(double x) {
        const double y = x - m_x1 + m_r * m_y1;
        m_x1 = x;
        m_y1 = y;
        return y;
    }

private:
    double m_r;
    double m_x1 = 0.0, m_y1 = 0.0;
};

// Sum of parallel resonant band passes plus a dry path: the body of an instrument.
struct Resonance {
    double hz;
    double q;
    double gain;
};
class ResonatorBank {
public:
    ResonatorBank(const std::vector<Resonance>& resonances, double dryGain, double sampleRate);
    double Process(double x);

private:
    std::vector<Biquad> m_filters;
    std::vector<double> m_gains;
    double m_dry;
};

double PeakOf(const std::vector<float>& signal);
// Index after which the signal stays below `floorDb` relative to its peak (looked at in 10 ms frames).
std::size_t AudibleLength(const std::vector<float>& signal, double sampleRate, double floorDb);
// Holds the signal's peaks at `ceiling` with a look-ahead limiter (1.5 ms ahead, 30 ms release): only
// the sharpest strike transients are touched, so a set can be levelled by loudness without a few
// clicks deciding its overall level.
void LimitPeaks(std::vector<float>& signal, double ceiling, double sampleRate);
// Shortens the signal to `length` samples with a raised-cosine fade over the last `fadeSeconds`.
void TruncateWithFade(std::vector<float>& signal, std::size_t length, double fadeSeconds, double sampleRate);
