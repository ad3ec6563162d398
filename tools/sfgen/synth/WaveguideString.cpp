#include "synth/WaveguideString.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "synth/Dsp.h"

namespace {

// Phase delay, in samples at angular frequency w, of the one-pole low pass g(1-a)/(1 - a z^-1).
double LowPassDelay(double a, double w) { return std::atan2(a * std::sin(w), 1.0 - a * std::cos(w)) / w; }

// Phase delay of the all-pass (c + z^-1) / (1 + c z^-1).
double AllpassDelay(double c, double w) {
    const std::complex<double> z = std::polar(1.0, -w);
    const std::complex<double> h = (c + z) / (1.0 + c * z);
    double phase = std::arg(h);
    if (phase > 0) phase -= kTwoPi;
    return -phase / w;
}

// The DC blocker (1 + r)/2 (1 - z^-1) / (1 - r z^-1), scaled so that no frequency gains: its response.
std::complex<double> LoopDcBlockerResponse(double r, double w) {
    const std::complex<double> z = std::polar(1.0, -w);
    return 0.5 * (1.0 + r) * (1.0 - z) / (1.0 - r * z);
}

// Loop gain per period so that the fundamental falls 60 dB in t60, split into the low pass's DC gain.
double LossGain(double a, double w, double hz, double t60) {
    const double perPeriod = std::pow(10.0, -3.0 / (t60 * hz));
    const double response = (1.0 - a) / std::abs(std::complex<double>(1.0, 0.0) - a * std::polar(1.0, -w));
    // The low pass passes the lowest frequencies with its full gain; keep that below one, or very
    // low content would grow instead of decay (high notes then ring a little shorter than asked).
    return std::min(perPeriod / response, 0.9995);
}

}  // namespace

WaveguideString::WaveguideString(const StringParams& params) : m_p(params) {
    const double period = m_p.sampleRate / m_p.hz;
    const double w = kTwoPi * m_p.hz / m_p.sampleRate;
    m_lossCoeff = std::clamp(m_p.damping, 0.0, 0.95);
    m_lossGain = LossGain(m_lossCoeff, w, m_p.hz, m_p.t60);
    double filterDelay = LowPassDelay(m_lossCoeff, w);
    m_allpassState.assign(static_cast<std::size_t>(std::max(0, m_p.stiffnessSections)), 0.0);
    filterDelay += m_p.stiffnessSections * AllpassDelay(m_p.stiffness, w);
    if (m_p.jawariSamples > 0.0) {
        m_dcCoeff = 1.0 - kTwoPi * 3.0 / m_p.sampleRate;
        const std::complex<double> h = LoopDcBlockerResponse(m_dcCoeff, w);
        filterDelay += -std::arg(h) / w;  // negative: it leads
        m_lossGain = std::min(m_lossGain / std::abs(h), 0.9995);
    }
    // Round trip: twice the line, one sample for each reflection, the nut's filters and a fractional
    // all-pass of 0.5..1.5 samples.
    // The jawari's sections add 1.5 samples each at rest, less about half the range while it buzzes.
    m_jawari.resize(static_cast<std::size_t>(std::ceil(m_p.jawariSamples)));
    const double rest = period - filterDelay - 2.0 - (1.5 * static_cast<double>(m_jawari.size()) - 0.5 * m_p.jawariSamples);
    m_length = static_cast<std::size_t>(std::max(2.0, std::floor((rest - 0.5) / 2.0)));
    double frac = rest - 2.0 * static_cast<double>(m_length);
    if (frac >= 1.5) {
        m_extraDelay = true;
        frac -= 1.0;
    }
    m_fracCoeff = (1.0 - frac) / (1.0 + frac);
    std::size_t size = 1;
    while (size < m_length + 4) size <<= 1;
    m_mask = size - 1;
    m_right.assign(size, 0.0);
    m_left.assign(size, 0.0);
}

void WaveguideString::Pluck(double position, double amplitude, double width) {
    const double n = static_cast<double>(m_length);
    const double peak = std::clamp(position, 0.01, 0.99) * n;
    std::vector<double> shape(m_length + 1);
    for (std::size_t x = 0; x <= m_length; ++x) {
        const double xd = static_cast<double>(x);
        shape[x] = amplitude * (xd <= peak ? xd / peak : (n - xd) / (n - peak));
    }
    // Round the corner with a raised-cosine kernel as wide as the fingertip.
    const int half = std::max(0, static_cast<int>(width * n / 2.0));
    if (half > 0) {
        std::vector<double> smooth(shape.size(), 0.0);
        double norm = 0.0;
        for (int k = -half; k <= half; ++k) norm += 0.5 + 0.5 * std::cos(kPi * k / (half + 1));
        for (std::size_t x = 0; x < shape.size(); ++x) {
            double sum = 0.0;
            for (int k = -half; k <= half; ++k) {
                const long j = static_cast<long>(x) + k;
                if (j < 0 || j >= static_cast<long>(shape.size())) continue;
                sum += (0.5 + 0.5 * std::cos(kPi * k / (half + 1))) * shape[static_cast<std::size_t>(j)];
            }
            smooth[x] = sum / norm;
        }
        shape = smooth;
    }
    for (std::size_t x = 0; x <= m_length; ++x) {
        Right(x) = shape[x] / 2.0;
        Left(x) = shape[x] / 2.0;
    }
}

void WaveguideString::Push(double position, double amount) {
    const std::size_t x = static_cast<std::size_t>(std::clamp(position, 0.01, 0.99) * static_cast<double>(m_length));
    Right(x) += amount / 2.0;
    Left(x) += amount / 2.0;
}

double WaveguideString::NutReflection(double in) {
    double v = in;
    if (m_extraDelay) std::swap(v, m_extraState);
    m_lossState = m_lossGain * (1.0 - m_lossCoeff) * v + m_lossCoeff * m_lossState;
    v = m_lossState;
    if (m_dcCoeff > 0.0) {
        const double y = 0.5 * (1.0 + m_dcCoeff) * (v - m_dcIn) + m_dcCoeff * m_dcOut;
        m_dcIn = v;
        m_dcOut = y;
        v = y;
    }
    for (double& s : m_allpassState) {
        const double y = m_p.stiffness * v + s;
        s = v - m_p.stiffness * y;
        v = y;
    }
    const double y = m_fracCoeff * v + m_fracIn - m_fracCoeff * m_fracOut;
    m_fracIn = v;
    m_fracOut = y;
    return -y;
}

double WaveguideString::Tick() {
    // Waves leaving each end this sample.
    const double atNut = Right(m_length);
    double atBridge = Left(0);
    if (!m_jawari.empty()) {
        const std::size_t probe = static_cast<std::size_t>(m_p.jawariProbe);
        const double down = std::max(0.0, -(Right(probe) + Left(probe))) / m_p.jawariScale;
        // The contact point moves much slower than the waves: limit its speed.
        const double target = m_p.jawariSamples * std::sqrt(std::min(1.0, down));
        m_jawariShift += std::clamp(target - m_jawariShift, -0.05, 0.05);
        const double d = 1.5 - m_jawariShift / static_cast<double>(m_jawari.size());
        const double c = (1.0 - d) / (1.0 + d);
        for (Section& sec : m_jawari) {
            const double y = c * atBridge + sec.in - c * sec.out;
            sec.in = atBridge;
            sec.out = y;
            atBridge = y;
        }
    }
    ++m_time;
    Right(0) = -atBridge;
    Left(m_length) = NutReflection(atNut);
    return atBridge;
}

SympatheticString::SympatheticString(double hz, double t60, double sampleRate) {
    const double period = sampleRate / hz, w = kTwoPi * hz / sampleRate;
    m_coeff = 0.2;
    m_gain = LossGain(m_coeff, w, hz, t60);
    const double rest = period - LowPassDelay(m_coeff, w);
    const std::size_t length = static_cast<std::size_t>(std::max(1.0, std::floor(rest - 0.5)));
    const double frac = rest - static_cast<double>(length);
    m_fracCoeff = (1.0 - frac) / (1.0 + frac);
    m_line.assign(length, 0.0);
}

double SympatheticString::Tick(double drive) {
    const double out = m_line[m_pos];
    m_state = m_gain * (1.0 - m_coeff) * out + m_coeff * m_state;
    const double y = m_fracCoeff * m_state + m_fracIn - m_fracCoeff * m_fracOut;
    m_fracIn = m_state;
    m_fracOut = y;
    m_line[m_pos] = y + drive;
    m_pos = (m_pos + 1) % m_line.size();
    return out;
}
