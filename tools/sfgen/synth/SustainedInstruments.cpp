#include "synth/SustainedInstruments.h"

#include <cmath>
#include <complex>
#include <functional>

#include "analysis/Fft.h"
#include "synth/Rng.h"
#include "synth/SustainedTone.h"

namespace {

struct Harmonics {
    std::vector<double> amplitudes, phases;
};

// Spectral envelope as a sum of bumps over a floor: the resonances of a reed cell, bore or body.
struct Bump {
    double hz, width, gain;
};
double Envelope(const std::vector<Bump>& bumps, double hz) {
    double g = 1.0;
    for (const Bump& b : bumps) g += b.gain / (1.0 + std::pow((hz - b.hz) / b.width, 2.0));
    return g;
}

// Harmonics of a periodic function sampled over one period.
Harmonics Analyse(const std::function<double(double)>& period, std::size_t count) {
    constexpr std::size_t kPoints = 4096;
    std::vector<std::complex<double>> x(kPoints);
    for (std::size_t i = 0; i < kPoints; ++i) x[i] = period(static_cast<double>(i) / kPoints);
    Fft(x);
    Harmonics h;
    for (std::size_t k = 1; k <= count && k < kPoints / 2; ++k) {
        // x = sum A sin(2 pi k t + p): bin k holds (A/2) e^{i(p - pi/2)} * N.
        h.amplitudes.push_back(2.0 * std::abs(x[k]) / kPoints);
        h.phases.push_back(std::arg(x[k]) + kPi / 2);
    }
    return h;
}

// Keeps the harmonics below the band edge and shapes them: tilt (dB per octave) and envelope.
Harmonics Shape(Harmonics h, double hz, double sampleRate, double tiltDbPerOctave, const std::vector<Bump>& bumps) {
    for (std::size_t k = 0; k < h.amplitudes.size(); ++k) {
        const double f = hz * static_cast<double>(k + 1);
        if (f > 0.45 * sampleRate) h.amplitudes[k] = 0.0;
        else h.amplitudes[k] *= std::pow(static_cast<double>(k + 1), tiltDbPerOctave / 6.0206) * Envelope(bumps, f);
    }
    return h;
}

Harmonics Darker(Harmonics h, double corner) {
    for (std::size_t k = 0; k < h.amplitudes.size(); ++k) h.amplitudes[k] /= 1.0 + std::pow((k + 1.0) / corner, 2.0);
    return h;
}

std::size_t HarmonicCount(double hz, double sampleRate) {
    return static_cast<std::size_t>(std::min(160.0, std::floor(0.45 * sampleRate / hz)));
}

// One sound source of a sustained voice: a waveform that moves from its attack shape to its steady
// shape, `extraCycles` more turns per loop than the fundamental (slow beating against it).
struct Source {
    Harmonics attack, steady;
    double level = 1.0;
    std::int64_t extraCycles = 0;
    double phase = 0.0;
};

struct NoiseLayer {
    std::vector<std::function<Biquad(double sampleRate)>> filters;
    double level = 0.0;
    // How strongly the noise follows the first source's period (0 steady, 1 fully pulsed).
    double pulsed = 0.0;
};

struct Voice {
    double attackSeconds = 0.08;      // amplitude rise
    double brightenSeconds = 0.12;    // attack waveform to steady waveform
    double scoopCents = 0.0;          // start this far off pitch...
    double scoopSeconds = 0.1;        // ...and glide onto it
    double swellDb = 0.0;             // one slow swell per loop (bellows, bow pressure)
    double loopSeconds = 1.6;
    std::vector<Source> sources;
    std::vector<NoiseLayer> noise;    // sustained noise (breath, bow hair)
    NoiseLayer burst;                 // noise at the onset only
    double burstSeconds = 0.04;
};

RenderedNote RenderVoice(const Voice& v, double hz, double sampleRate, std::uint64_t seed) {
    const double settle = std::max(v.attackSeconds, std::max(v.brightenSeconds, v.scoopSeconds)) + 0.15;
    const LoopPlan plan = PlanLoop(hz, sampleRate, settle, v.loopSeconds);
    const std::size_t loop = plan.loopLength;
    std::vector<Wavetable> attack, steady;
    for (const Source& s : v.sources) {
        attack.emplace_back(s.attack.amplitudes, s.attack.phases);
        steady.emplace_back(s.steady.amplitudes, s.steady.phases);
    }
    std::vector<LoopNoise> noises;
    for (std::size_t i = 0; i < v.noise.size(); ++i) {
        std::vector<Biquad> filters;
        for (const auto& make : v.noise[i].filters) filters.push_back(make(sampleRate));
        noises.emplace_back(loop, seed + 17 * (i + 1), filters);
    }
    Rng rng(seed);
    std::vector<Biquad> burstFilters;
    for (const auto& make : v.burst.filters) burstFilters.push_back(make(sampleRate));

    std::vector<double> out(plan.TotalLength());
    double scoop = 0.0;  // phase lead, in cycles, gathered while the pitch glides in
    const double exactHz = plan.Hz();
    const double burstEnd = std::min(v.burstSeconds * 4.0, 0.8 * plan.loopStart / sampleRate);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        const double cents = v.scoopCents * (1.0 - Rise(t, v.scoopSeconds));
        scoop += (std::pow(2.0, cents / 1200.0) - 1.0) * exactHz / sampleRate;
        const double env = Rise(t, v.attackSeconds), bright = Rise(t, v.brightenSeconds);
        const double swell = DbToGain(v.swellDb * std::sin(kTwoPi * LoopPhase(n, 1, loop)));
        double y = 0.0;
        double pulse = 0.0;
        for (std::size_t i = 0; i < v.sources.size(); ++i) {
            const Source& s = v.sources[i];
            const double phase = LoopPhase(n, plan.cycles + s.extraCycles, loop) + s.phase + scoop;
            y += s.level * ((1.0 - bright) * attack[i].At(phase) + bright * steady[i].At(phase));
            if (i == 0) pulse = 0.5 + 0.5 * std::cos(kTwoPi * phase);
        }
        y *= env * swell;
        for (std::size_t i = 0; i < noises.size(); ++i) {
            const NoiseLayer& layer = v.noise[i];
            y += env * swell * layer.level * (1.0 - layer.pulsed + layer.pulsed * pulse) * noises[i].At(n);
        }
        if (t < burstEnd) {
            // The burst fades to exact silence well before the loop.
            const double fade = t > 0.75 * burstEnd ? 1.0 - Rise(t - 0.75 * burstEnd, 0.25 * burstEnd) : 1.0;
            double b = rng.Gauss() * v.burst.level * Rise(t, 0.002) * std::exp(-t / v.burstSeconds) * fade;
            for (Biquad& f : burstFilters) b = f.Process(b);
            y += b;
        }
        out[n] = y;
    }
    return FinishLoop(std::move(out), plan);
}

std::function<Biquad(double)> LowPass(double hz, double q = 0.707) {
    return [=](double sr) { return Biquad::LowPass(std::min(hz, 0.45 * sr), q, sr); };
}
std::function<Biquad(double)> HighPass(double hz, double q = 0.707) {
    return [=](double sr) { return Biquad::HighPass(hz, q, sr); };
}
std::function<Biquad(double)> BandPass(double hz, double q) {
    return [=](double sr) { return Biquad::BandPass(std::min(hz, 0.45 * sr), q, sr); };
}

MelodicInstrument Recipe(const std::string& name, std::function<Voice(double hz, double sr)> voiceFor) {
    MelodicInstrument m;
    m.name = name;
    m.render = [voiceFor](int, double hz, double sr, std::uint64_t seed) { return RenderVoice(voiceFor(hz, sr), hz, sr, seed); };
    m.sustains = true;
    return m;
}

std::vector<int> Every(int from, int to, int step) {
    std::vector<int> notes;
    for (int n = from; n <= to; n += step) notes.push_back(n);
    return notes;
}

// The air flow through a free reed's slot: the tongue swings through the slot, which is shut while
// the tongue is inside it and opens more the further it swings out, more on the upstream side. The
// radiated sound follows the flow's rate of change.
Harmonics FreeReed(double slot, double downstream, std::size_t count) {
    Harmonics flow = Analyse(
        [=](double t) {
            const double x = std::sin(kTwoPi * t) + 0.08 * std::sin(2 * kTwoPi * t + 0.5);
            const double open = std::max(0.0, x - slot) + downstream * std::max(0.0, -x - slot);
            return std::pow(open, 1.5);
        },
        count);
    for (std::size_t k = 0; k < flow.amplitudes.size(); ++k) {
        flow.amplitudes[k] *= static_cast<double>(k + 1);
        flow.phases[k] += kPi / 2;
    }
    return flow;
}

}  // namespace

MelodicInstrument Harmonium(const std::string& name) {
    MelodicInstrument m = Recipe(name, [](double hz, double sr) {
        const std::size_t count = HarmonicCount(hz, sr);
        // The reed cells and the wooden case: a warm low-mid body and a reedy presence.
        const std::vector<Bump> cabinet = {{380, 260, 1.0}, {1400, 700, 3.5}, {3000, 1000, 2.0}};
        Voice v;
        v.attackSeconds = hz < 150 ? 0.11 : 0.07;  // low reeds take longer to speak
        v.brightenSeconds = v.attackSeconds * 1.6;
        v.scoopCents = -6.0;
        v.scoopSeconds = 0.06;
        v.swellDb = 0.35;  // the bellows
        v.loopSeconds = 2.0;
        Source a, b;
        a.steady = Shape(FreeReed(0.3, 0.55, count), hz, sr, -0.5, cabinet);
        a.attack = Darker(a.steady, 5.0);
        b.steady = Shape(FreeReed(0.38, 0.65, count), hz, sr, -1.0, cabinet);
        b.attack = Darker(b.steady, 5.0);
        b.level = 0.8;
        b.phase = 0.31;
        // The second reed bank is tuned a few cents sharp: a beat of about one per second, slower
        // for the low reeds, a whole number of beats per loop.
        const double beatHz = std::clamp(hz * (std::pow(2.0, 4.0 / 1200.0) - 1.0), 0.5, 1.6);
        b.extraCycles = std::max<std::int64_t>(1, std::llround(beatHz * v.loopSeconds));
        v.sources = {a, b};
        v.noise = {{{HighPass(300), LowPass(2800)}, 0.012, 0.5}};
        v.burst = {{BandPass(900, 0.8)}, 0.05, 0.0};
        v.burstSeconds = 0.03;
        return v;
    });
    m.roots = Every(36, 96, 3);
    m.middleSa = 61;
    m.labelLo = 36;
    m.labelHi = 96;
    m.referenceNote = 61;
    m.releaseSeconds = 0.12;
    m.pitchHarmonics = 4;
    return m;
}

MelodicInstrument Shehnai(const std::string& name) {
    MelodicInstrument m = Recipe(name, [](double hz, double sr) {
        const std::size_t count = HarmonicCount(hz, sr);
        // Conical bore and flared bell: a strong nasal formant near 1 kHz and a bright one above.
        const std::vector<Bump> bore = {{1050, 380, 5.0}, {2700, 600, 2.0}, {4200, 800, 0.5}};
        Harmonics h = Analyse([](double t) { return 2.0 * (t - std::floor(t + 0.5)); }, count);  // reed: sawtooth-like
        Voice v;
        v.attackSeconds = 0.045;
        v.brightenSeconds = 0.08;
        v.scoopCents = -35.0;  // the player's lip brings the note up to pitch
        v.scoopSeconds = 0.09;
        v.swellDb = 0.25;
        v.loopSeconds = 1.4;
        Source s;
        s.steady = Shape(h, hz, sr, -1.5, bore);
        for (std::size_t k = 0; k < s.steady.amplitudes.size(); ++k)
            if (hz * (k + 1) < 350) s.steady.amplitudes[k] *= hz * (k + 1) / 350;
        s.attack = Darker(s.steady, 4.0);
        v.sources = {s};
        v.noise = {{{HighPass(1800), LowPass(7000)}, 0.02, 0.8}};
        v.burst = {{BandPass(1500, 1.0)}, 0.08, 0.0};
        v.burstSeconds = 0.02;
        return v;
    });
    m.roots = Every(56, 89, 3);
    m.middleSa = 61;
    m.labelLo = 56;
    m.labelHi = 89;
    m.referenceNote = 61;
    m.releaseSeconds = 0.1;
    m.pitchHarmonics = 4;
    return m;
}

MelodicInstrument Bansuri(const std::string& name) {
    MelodicInstrument m = Recipe(name, [](double hz, double sr) {
        const std::size_t count = std::min<std::size_t>(HarmonicCount(hz, sr), 12);
        // A nearly pure tone: the low register a little reedier than the high one.
        const double low = std::clamp((700.0 - hz) / 450.0, 0.0, 1.0);
        Harmonics h;
        const double level[] = {1.0, 0.2, 0.075, 0.035, 0.016, 0.008, 0.004, 0.002, 0.0012, 0.0008, 0.0005, 0.0003};
        for (std::size_t k = 0; k < count; ++k) {
            h.amplitudes.push_back(level[k] * (k == 0 ? 1.0 : 1.0 + 0.5 * low));
            h.phases.push_back(0.3 * static_cast<double>(k));
        }
        h = Shape(h, hz, sr, 0.0, {});
        Voice v;
        v.attackSeconds = 0.1;
        v.brightenSeconds = 0.06;  // the octave speaks first, then the fundamental settles in
        v.scoopCents = -12.0;
        v.scoopSeconds = 0.08;
        v.swellDb = 0.5;  // breath pressure
        v.loopSeconds = 1.5;
        Source s;
        s.steady = h;
        s.attack = h;
        s.attack.amplitudes[0] *= 0.4;
        if (s.attack.amplitudes.size() > 1) s.attack.amplitudes[1] *= 2.2;
        v.sources = {s};
        // Breath: turbulence tuned to the bore around the fundamental, and a broad hiss from the lip.
        v.noise = {{{BandPass(hz, 7.0)}, 0.45, 0.3}, {{HighPass(1200), LowPass(7500)}, 0.035, 0.5}};
        v.burst = {{BandPass(2200, 1.2)}, 0.3, 0.0};
        v.burstSeconds = 0.035;
        return v;
    });
    m.roots = Every(55, 91, 3);
    m.middleSa = 61;
    m.labelLo = 55;
    m.labelHi = 91;
    m.referenceNote = 61;
    m.releaseSeconds = 0.15;
    m.pitchHarmonics = 3;
    return m;
}

MelodicInstrument Sarangi(const std::string& name) {
    MelodicInstrument m = Recipe(name, [](double hz, double sr) {
        const std::size_t count = HarmonicCount(hz, sr);
        // The bowed string's corner travels around the string once a period; the bridge feels a
        // sawtooth, thinned at the harmonics that have a node at the bowing point.
        const double bowPoint = 0.11;
        Harmonics h;
        for (std::size_t k = 1; k <= count; ++k) {
            h.amplitudes.push_back((0.15 + std::fabs(std::sin(kPi * static_cast<double>(k) * bowPoint))) / static_cast<double>(k));
            h.phases.push_back(0.0);
        }
        // The skin-covered belly: a vocal, nasal body.
        const std::vector<Bump> belly = {{520, 160, 4.0}, {1150, 260, 3.0}, {2500, 500, 1.5}};
        h = Shape(h, hz, sr, 0.0, belly);
        for (std::size_t k = 0; k < h.amplitudes.size(); ++k)
            if (hz * (k + 1) < 260) h.amplitudes[k] *= hz * (k + 1) / 260;
        // The sympathetic strings (tuned to the scale from Sa) add narrow resonances.
        static const int scale[] = {0, 2, 4, 5, 7, 9, 11};
        for (std::size_t k = 0; k < h.amplitudes.size(); ++k) {
            const double f = hz * (k + 1);
            for (int octave = 0; octave < 3; ++octave)
                for (int d : scale) {
                    const double s = MidiToHz(49 + 12 * octave + d);
                    for (int p = 1; p <= 4; ++p) h.amplitudes[k] *= 1.0 + 0.6 / (1.0 + std::pow((f - p * s) / 4.0, 2.0));
                }
        }
        Voice v;
        v.attackSeconds = 0.11;
        v.brightenSeconds = 0.16;
        v.scoopCents = -18.0;
        v.scoopSeconds = 0.1;
        v.swellDb = 0.6;  // bow pressure
        v.loopSeconds = 1.6;
        // The bow never draws two periods alike: a second waveform with scattered harmonic levels,
        // beating slowly against the first, keeps the tone alive.
        Rng rng(static_cast<std::uint64_t>(hz * 1000));
        Source a, b;
        a.steady = h;
        a.attack = Darker(h, 3.0);
        b.steady = h;
        for (double& amp : b.steady.amplitudes) amp *= DbToGain(2.0 * rng.Bipolar());
        b.attack = Darker(b.steady, 3.0);
        b.level = 0.35;
        b.extraCycles = 1;
        b.phase = 0.4;
        v.sources = {a, b};
        v.noise = {{{HighPass(1500), LowPass(6000)}, 0.018, 0.9}};
        v.burst = {{HighPass(800), LowPass(5000)}, 0.12, 0.0};  // the rosined hair biting the string
        v.burstSeconds = 0.05;
        return v;
    });
    m.roots = Every(43, 88, 3);
    m.middleSa = 49;
    m.labelLo = 43;
    m.labelHi = 88;
    m.referenceNote = 61;
    m.releaseSeconds = 0.25;
    m.pitchHarmonics = 4;
    return m;
}
