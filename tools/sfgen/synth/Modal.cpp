/*
 * Sums decaying sinusoids and supplies the Bessel values that describe a membrane's modes. Each
 * partial is a complex number turned and shrunk once per sample, which avoids a sine and an
 * exponential per sample. Zeros and shape maxima are costly to find, so each is cached under a
 * mutex, as strokes may be rendered on several threads.
 */
#include "synth/Modal.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <mutex>
#include <utility>

#include "synth/Dsp.h"

void AddPartials(std::vector<double>& out, std::size_t offset, const std::vector<Partial>& partials, double seconds,
                 double sampleRate, const PitchCurve& pitch) {
    const std::size_t length = static_cast<std::size_t>(seconds * sampleRate);
    if (out.size() < offset + length) out.resize(offset + length, 0.0);
    constexpr std::size_t kBlock = 32;
    // The pitch curve is sampled once per block, in the middle of it.
    std::vector<double> bend((length + kBlock - 1) / kBlock, 1.0);
    // An empty curve leaves every bend at 1.
    if (pitch)
        for (std::size_t b = 0; b < bend.size(); ++b)
            bend[b] = pitch((static_cast<double>(b * kBlock) + kBlock / 2.0) / sampleRate);
    for (const Partial& p : partials) {
        if (p.amp == 0.0 || p.t60 <= 0.0) continue;
        const double r = DecayFactor(p.t60, sampleRate);
        // Stop once the partial has fallen 100 dB.
        const std::size_t audible = std::min(length, static_cast<std::size_t>(p.t60 * (100.0 / 60.0) * sampleRate) + 1);
        // z carries over from block to block, so a change of pitch alters the speed of rotation
        // without a jump in phase.
        std::complex<double> z = std::polar(1.0, p.phase);
        for (std::size_t start = 0; start < audible; start += kBlock) {
            const double hz = p.hz * bend[start / kBlock];
            // Reaching the limit ends the partial for good, even if the curve would later bend it
            // down again.
            if (hz >= 0.47 * sampleRate) break;
            const std::complex<double> w = std::polar(r, kTwoPi * hz / sampleRate);
            const std::size_t end = std::min(audible, start + kBlock);
            double* dst = out.data() + offset;
            for (std::size_t i = start; i < end; ++i) {
                dst[i] += p.amp * z.imag();
                z *= w;
            }
        }
    }
}

double BesselJ(int m, double x) {
    // J_m(x) = (1/pi) * integral over [0, pi] of cos(m t - x sin t); the trapezoid rule converges very
    // fast on this smooth periodic integrand.
    constexpr int kSteps = 512;
    double sum = 0.0;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = kPi * i / kSteps;
        const double v = std::cos(m * t - x * std::sin(t));
        sum += (i == 0 || i == kSteps) ? 0.5 * v : v;
    }
    // The step pi / kSteps cancels the 1/pi before the integral.
    return sum / kSteps;
}

// Walks up in steps of 0.05, counting sign changes, and bisects the n-th. For m = 0, n = 1 the
// sign changes between 2.40 and 2.45, and bisection narrows that to about 2.405.
double BesselZero(int m, int n) {
    static std::mutex lock;
    static std::map<std::pair<int, int>, double> cache;
    const std::lock_guard<std::mutex> guard(lock);
    const auto key = std::make_pair(m, n);
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    int found = 0;
    double x = 0.1, fx = BesselJ(m, x);
    for (;;) {
        const double x2 = x + 0.05, f2 = BesselJ(m, x2);
        if ((fx < 0) != (f2 < 0) && x > 1e-3) {
            double lo = x, hi = x2, flo = fx;
            for (int i = 0; i < 60; ++i) {
                const double mid = 0.5 * (lo + hi), fm = BesselJ(m, mid);
                if ((fm < 0) == (flo < 0)) lo = mid, flo = fm;
                else hi = mid;
            }
            if (++found == n) return cache[key] = 0.5 * (lo + hi);
        }
        x = x2;
        fx = f2;
    }
}

double BesselShapeMaximum(int m, int n) {
    static std::mutex lock;
    static std::map<std::pair<int, int>, double> cache;
    // Fetched before this function takes its own lock, so the two mutexes are never held together.
    const double zero = BesselZero(m, n);
    const std::lock_guard<std::mutex> guard(lock);
    const auto key = std::make_pair(m, n);
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    double best = 0.0;
    // Takes the largest of 201 evenly spaced points from centre to rim.
    for (int i = 0; i <= 200; ++i) best = std::max(best, std::fabs(BesselJ(m, zero * i / 200.0)));
    return cache[key] = best;
}
