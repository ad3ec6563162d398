/*
 * Turns a stroke on a drum head into samples. The head's modes first become decaying partials,
 * with strengths set by where the hand strikes and decay times shortened by the touches;
 * AddPartials then sums them under a pitch curve made of the glide and the attack's tension bump.
 * Contact noise is added last, because its level is taken from the peak of the finished modal
 * part.
 */
#include "synth/Membrane.h"

#include <algorithm>
#include <cmath>

#include "synth/Dsp.h"
#include "synth/Modal.h"
#include "synth/Rng.h"

namespace {

// A negative `m` has no radial shape, so it counts as 1 everywhere: strike position does not
// matter and touches damp it at full strength.
double Shape(const MembraneMode& mode, double radius, double* maximum) {
    if (mode.m < 0) {
        if (maximum) *maximum = 1.0;
        return 1.0;
    }
    if (maximum) *maximum = BesselShapeMaximum(mode.m, mode.n);
    return BesselJ(mode.m, BesselZero(mode.m, mode.n) * radius);
}

double Radiation(const DrumHead& head, int m) {
    if (head.radiation.empty()) return 1.0;
    const std::size_t i = static_cast<std::size_t>(std::max(0, m));
    return head.radiation[std::min(i, head.radiation.size() - 1)];
}

// With no duration the glide is a constant shift of `fromSemitones`. A returning glide mirrors x
// past 1: with delay 0.05 and seconds 0.3 it peaks at 0.35 s and is back at 0.65 s, where the
// clamp holds it.
double GlideSemitones(const Glide& g, double t) {
    if (g.seconds <= 0.0) return g.fromSemitones;
    double x = (t - g.delaySeconds) / g.seconds;
    if (g.returns && x > 1.0) x = 2.0 - x;
    x = std::clamp(x, 0.0, 1.0);
    const double eased = x * x * (3.0 - 2.0 * x);
    return g.fromSemitones + (g.toSemitones - g.fromSemitones) * eased;
}

std::vector<Partial> StrokePartials(const DrumHead& head, double hz, const StrokeSpec& stroke) {
    std::vector<Partial> partials;
    for (const MembraneMode& mode : head.modes) {
        const double f = hz * mode.ratio;
        const double excitation = Shape(mode, stroke.strikeRadius, nullptr);
        const double spectrum = 1.0 / std::sqrt(1.0 + std::pow(f / stroke.brightnessHz, 4.0));
        // Damping adds up as rates, not times; 6.9078 is ln 1000, a fall of 60 dB. A t60 of 2 s is
        // a rate of 3.45, and a touch adding 60 leaves about 0.11 s.
        double rate = 6.907755278982137 / (mode.t60 * stroke.decayScale) + stroke.highDamping * (mode.ratio - 1.0);
        for (const Touch& touch : stroke.touches) {
            double maximum = 1.0;
            const double s = Shape(mode, touch.radius, &maximum) / maximum;
            const double angular = mode.m < 0 ? 1.0 : std::pow(std::cos(mode.m * touch.angle), 2.0);
            rate += touch.strength * s * s * angular;
        }
        partials.push_back({f, mode.gain * excitation * spectrum * Radiation(head, mode.m), 6.907755278982137 / rate});
    }
    return partials;
}

}  // namespace

std::vector<float> RenderStroke(const DrumHead& head, double hz, const StrokeSpec& stroke, double sampleRate,
                                std::uint64_t seed) {
    const std::vector<Partial> partials = StrokePartials(head, hz, stroke);
    const Glide glide = stroke.glide;
    const double bump = stroke.tensionBump, bumpSeconds = stroke.tensionSeconds;
    const PitchCurve pitch = [glide, bump, bumpSeconds](double t) {
        return std::pow(2.0, GlideSemitones(glide, t) / 12.0) * (1.0 + bump * std::exp(-t / bumpSeconds));
    };
    std::vector<double> modal;
    AddPartials(modal, 0, partials, stroke.seconds, sampleRate, pitch);
    if (stroke.flamSeconds > 0.0) {
        std::vector<Partial> second = partials;
        for (Partial& p : second) p.amp *= DbToGain(stroke.flamDb);
        // The pitch curve restarts with the second strike, whose length is shortened so that it
        // ends with the first.
        AddPartials(modal, static_cast<std::size_t>(stroke.flamSeconds * sampleRate), second,
                    stroke.seconds - stroke.flamSeconds, sampleRate, pitch);
    }
    double peak = 0.0;
    for (double v : modal) peak = std::max(peak, std::fabs(v));
    if (peak <= 0.0) peak = 1.0;

    // Skin contact noise: a short band of noise at the strike (and at the flam's second strike).
    Rng rng = Rng::For(seed, "stroke noise");
    Biquad band = Biquad::BandPass(stroke.noiseHz, stroke.noiseQ, sampleRate);
    const double noiseGain = peak * DbToGain(stroke.noiseDb) * 3.0;
    std::vector<float> out(modal.size());
    const std::size_t flamAt = static_cast<std::size_t>(stroke.flamSeconds * sampleRate);
    for (std::size_t i = 0; i < modal.size(); ++i) {
        double env = 0.0;
        auto burst = [&](double t, double level) {
            if (t >= 0.0) env += level * (1.0 - std::exp(-t / 0.0003)) * std::exp(-t / stroke.noiseSeconds);
        };
        burst(static_cast<double>(i) / sampleRate, 1.0);
        if (stroke.flamSeconds > 0.0) burst((static_cast<double>(i) - static_cast<double>(flamAt)) / sampleRate, DbToGain(stroke.flamDb));
        // The filter also runs on zeros once the burst has faded, so its ringing dies away
        // naturally.
        const double noise = band.Process(env > 1e-7 ? rng.Gauss() * env : 0.0) * noiseGain;
        out[i] = static_cast<float>(modal[i] + noise);
    }
    return out;
}
