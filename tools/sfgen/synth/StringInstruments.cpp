#include "synth/StringInstruments.h"

#include <cmath>
#include <memory>

#include "synth/Dsp.h"
#include "synth/Rng.h"
#include "synth/WaveguideString.h"

namespace {

// A value that follows a power law of frequency between two anchor points.
struct ByPitch {
    double atLow, atHigh;
    double lowHz, highHz;
    double At(double hz) const {
        const double t = std::log(hz / lowHz) / std::log(highHz / lowHz);
        return atLow * std::pow(atHigh / atLow, t);
    }
};

struct StringVoice {
    double seconds = 5.0;
    ByPitch t60{6.0, 2.0, 65.0, 1000.0};
    ByPitch damping{0.1, 0.1, 65.0, 1000.0};
    int stiffnessSections = 0;
    double stiffness = -0.15;
    ByPitch jawari{0.0, 0.0, 65.0, 1000.0};  // termination travel as a fraction of the string's length
    double jawariScale = 0.3;
    // Excitation: a pluck (shape) or, with hammerSeconds > 0, a hammer's push.
    double position = 0.2;    // from the bridge, fraction of the length
    double width = 0.02;      // fingertip or plectrum, fraction of the length
    double hammerSeconds = 0.0;
    // Unison courses and the second plane of vibration, detuned in cents with their levels.
    std::vector<std::pair<double, double>> unison{{0.0, 1.0}};
    double secondPlaneCents = 0.0, secondPlaneLevel = 0.0;
    // Sympathetic strings (MIDI notes), their decay, how strongly the bridge drives them and how
    // loud they are heard.
    std::vector<int> sympathetic;
    double sympatheticT60 = 3.0, coupling = 0.0, sympatheticLevel = 0.0;
    std::vector<Resonance> body;
    double bodyDry = 1.0;
    // The plectrum's or mallet's own click at the onset: a short band of noise, in dB against the
    // string's first peak.
    double clickDb = -60.0, clickHz = 3000.0, clickQ = 1.0, clickSeconds = 0.004;
    double brightnessHz = 0.0;  // final gentle low pass (0: none)
};

RenderedNote RenderString(const StringVoice& v, double hz, double sampleRate, std::uint64_t seed) {
    Rng rng(seed);
    std::vector<std::unique_ptr<WaveguideString>> strings;
    std::vector<double> levels;
    auto add = [&](double cents, double level, bool jawari) {
        StringParams p;
        p.hz = hz * std::pow(2.0, cents / 1200.0);
        p.sampleRate = sampleRate;
        p.t60 = v.t60.At(hz);
        p.damping = v.damping.At(hz);
        p.stiffnessSections = v.stiffnessSections;
        p.stiffness = v.stiffness;
        auto s = std::make_unique<WaveguideString>(p);
        const double length = static_cast<double>(s->Length());
        if (jawari && v.jawari.At(hz) > 0.0) {
            // The displacement near the bridge scales with the pluck's slope there.
            p.jawariProbe = std::max(2, static_cast<int>(length / 60.0));
            p.jawariSamples = v.jawari.At(hz) * length;
            p.jawariScale = v.jawariScale * p.jawariProbe / (v.position * length);
            s = std::make_unique<WaveguideString>(p);
        }
        if (v.hammerSeconds <= 0.0) s->Pluck(v.position * (1.0 + 0.03 * rng.Bipolar()), 1.0, v.width);
        strings.push_back(std::move(s));
        levels.push_back(level);
    };
    for (const auto& [cents, level] : v.unison) add(cents, level, true);
    if (v.secondPlaneLevel > 0.0) add(v.secondPlaneCents, v.secondPlaneLevel, false);

    std::vector<SympatheticString> sympathetic;
    for (int note : v.sympathetic) sympathetic.emplace_back(MidiToHz(note), v.sympatheticT60, sampleRate);
    ResonatorBank body(v.body, v.bodyDry, sampleRate);
    DcBlocker dc(sampleRate);
    OnePole tone(v.brightnessHz > 0 ? v.brightnessHz : 0.45 * sampleRate, sampleRate);

    const std::size_t length = static_cast<std::size_t>(v.seconds * sampleRate);
    const std::size_t hammer = static_cast<std::size_t>(v.hammerSeconds * sampleRate);
    Biquad clickBand = Biquad::BandPass(std::min(v.clickHz, 0.45 * sampleRate), v.clickQ, sampleRate);
    const double clickLevel = DbToGain(v.clickDb);
    RenderedNote out;
    out.pcm.resize(length);
    for (std::size_t i = 0; i < length; ++i) {
        double bridge = 0.0;
        for (std::size_t k = 0; k < strings.size(); ++k) {
            if (i < hammer) {
                // A raised-cosine push: the mallet's felt-less wooden tip meets the string briefly.
                const double x = kPi * (static_cast<double>(i) + 0.5) / static_cast<double>(hammer);
                strings[k]->Push(v.position, 0.05 * std::sin(x) * std::sin(x));
            }
            bridge += levels[k] * strings[k]->Tick();
        }
        double ringing = 0.0;
        for (SympatheticString& s : sympathetic) ringing += s.Tick(bridge * v.coupling);
        const double y = tone.Process(body.Process(dc.Process(bridge + v.sympatheticLevel * ringing)));
        out.pcm[i] = static_cast<float>(y);
    }
    // The click, scaled to the string's own opening peak.
    double peak = 0.0;
    for (std::size_t i = 0; i < std::min(length, static_cast<std::size_t>(0.05 * sampleRate)); ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(out.pcm[i])));
    for (std::size_t i = 0; i < std::min(length, static_cast<std::size_t>(8.0 * v.clickSeconds * sampleRate)); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double env = (1.0 - std::exp(-t / 0.0002)) * std::exp(-t / v.clickSeconds);
        out.pcm[i] += static_cast<float>(clickBand.Process(rng.Gauss() * env) * clickLevel * peak * 3.0);
    }
    return out;
}

// Seven degrees from Sa in C#, over the octaves given: how sympathetic strings are tuned for a
// raga of the major scale (Bilawal thaat), the usual default.
std::vector<int> ScaleNotes(int from, int to) {
    static const int degrees[] = {0, 2, 4, 5, 7, 9, 11};
    std::vector<int> notes;
    for (int sa = 1; sa <= 127; sa += 12)
        for (int d : degrees)
            if (sa + d >= from && sa + d <= to) notes.push_back(sa + d);
    return notes;
}

MelodicInstrument StringRecipe(const std::string& name, const StringVoice& voice) {
    MelodicInstrument m;
    m.name = name;
    m.render = [voice](int, double hz, double sr, std::uint64_t seed) { return RenderString(voice, hz, sr, seed); };
    return m;
}

}  // namespace

MelodicInstrument Tanpura(const std::string& name, bool female) {
    StringVoice v;
    v.seconds = 6.5;
    // The female tanpura is smaller: lighter strings, a shorter ring and a brighter gourd.
    v.t60 = female ? ByPitch{13.0, 6.5, 98.0, 700.0} : ByPitch{16.0, 7.0, 65.0, 420.0};
    // Little damping lets the buzz live; higher strings need more, or the bridge would keep feeding
    // their upper partials for ever.
    v.damping = female ? ByPitch{0.04, 0.12, 98.0, 700.0} : ByPitch{0.03, 0.12, 65.0, 420.0};
    v.jawari = female ? ByPitch{0.011, 0.006, 98.0, 700.0} : ByPitch{0.011, 0.006, 65.0, 420.0};
    v.jawariScale = 0.3;
    v.position = 0.3;   // plucked with the finger pad, a third of the way from the bridge
    v.width = 0.06;
    v.secondPlaneCents = 0.9;
    v.secondPlaneLevel = 0.15;
    const double g = female ? 1.25 : 1.0;
    v.body = {{160 * g, 3.0, 0.55}, {420 * g, 4.0, 0.45}, {1100 * g, 3.0, 0.35}, {2500 * g, 2.5, 0.25}};
    v.bodyDry = 0.7;
    MelodicInstrument m = StringRecipe(name, v);
    if (female) {
        m.roots = {44, 49, 53, 56, 61, 65, 68, 73, 77, 80};
        m.middleSa = 61;
        m.labelLo = 44;
        m.labelHi = 80;
    } else {
        m.roots = {37, 41, 44, 49, 53, 56, 61, 65, 68};
        m.middleSa = 49;
        m.labelLo = 37;
        m.labelHi = 68;
    }
    m.referenceNote = female ? 61 : 49;
    m.releaseSeconds = 2.5;  // the player lets the string ring; the next pluck takes over
    m.tailFadeSeconds = 2.0;
    m.pitchFrom = 1.0;
    m.pitchSeconds = 2.0;
    return m;
}

MelodicInstrument Sitar(const std::string& name) {
    StringVoice v;
    v.seconds = 5.0;
    v.t60 = {6.0, 2.2, 90.0, 1100.0};
    v.damping = {0.05, 0.15, 90.0, 1100.0};
    v.jawari = {0.013, 0.007, 90.0, 1100.0};  // the sitar's wide flat bridge buzzes more than the tanpura's
    v.jawariScale = 0.25;
    v.position = 0.12;  // the wire plectrum plucks near the gourd end
    v.width = 0.008;
    v.clickDb = -18.0;  // the wire mizrab scrapes the steel string
    v.clickHz = 4500.0;
    v.clickSeconds = 0.003;
    v.secondPlaneCents = 0.6;
    v.secondPlaneLevel = 0.2;
    v.sympathetic = ScaleNotes(61, 85);
    v.sympatheticT60 = 4.0;
    v.coupling = 0.02;
    v.sympatheticLevel = 0.5;
    v.body = {{190, 3.0, 0.5}, {480, 3.5, 0.45}, {1250, 3.0, 0.4}, {2900, 2.5, 0.3}};
    v.bodyDry = 0.6;
    MelodicInstrument m = StringRecipe(name, v);
    m.roots = {42, 46, 49, 53, 56, 61, 65, 68, 73, 77, 80, 85};
    m.middleSa = 49;
    m.labelLo = 42;
    m.labelHi = 86;
    m.referenceNote = 61;
    m.releaseSeconds = 0.8;
    m.tailFadeSeconds = 1.0;
    m.pitchFrom = 0.8;
    m.pitchSeconds = 1.5;
    return m;
}

MelodicInstrument Sarod(const std::string& name) {
    StringVoice v;
    v.seconds = 3.5;
    v.t60 = {3.5, 1.3, 80.0, 1000.0};
    v.damping = {0.08, 0.08, 80.0, 1000.0};
    v.stiffnessSections = 2;  // thick steel strings: slightly stretched partials
    v.stiffness = -0.12;
    v.position = 0.08;  // the coconut-shell plectrum plucks close to the bridge
    v.width = 0.012;
    v.clickDb = -20.0;
    v.clickHz = 2500.0;
    v.clickSeconds = 0.004;
    v.secondPlaneCents = 1.2;
    v.secondPlaneLevel = 0.2;
    v.sympathetic = ScaleNotes(61, 88);
    v.sympatheticT60 = 3.0;
    v.coupling = 0.015;
    v.sympatheticLevel = 0.5;
    // The skin belly gives the sarod its nasal, metallic bark.
    v.body = {{240, 4.0, 0.5}, {700, 5.0, 0.6}, {1500, 6.0, 0.7}, {3200, 4.0, 0.35}};
    v.bodyDry = 0.5;
    MelodicInstrument m = StringRecipe(name, v);
    m.roots = {40, 44, 49, 53, 56, 61, 65, 68, 73, 77, 80};
    m.middleSa = 49;
    m.labelLo = 40;
    m.labelHi = 84;
    m.referenceNote = 61;
    m.releaseSeconds = 0.5;
    m.pitchFrom = 0.4;
    m.pitchSeconds = 1.2;
    return m;
}

MelodicInstrument Santoor(const std::string& name) {
    StringVoice v;
    v.seconds = 4.5;
    v.t60 = {7.0, 2.5, 100.0, 1500.0};
    v.damping = {0.12, 0.12, 100.0, 1500.0};
    v.stiffnessSections = 1;
    v.stiffness = -0.08;
    v.position = 0.13;
    v.hammerSeconds = 0.0007;  // light walnut mallets: a short, hard contact
    v.clickDb = -16.0;         // and the wooden tock of the mallet itself
    v.clickHz = 1800.0;
    v.clickQ = 1.5;
    v.clickSeconds = 0.005;
    // Each note is a course of four strings, never quite in tune with each other.
    v.unison = {{-2.0, 1.0}, {0.6, 0.9}, {2.4, 0.85}, {-0.7, 0.8}};
    v.sympathetic = ScaleNotes(49, 90);
    v.sympatheticT60 = 3.5;
    v.coupling = 0.006;
    v.sympatheticLevel = 0.4;
    v.body = {{220, 3.0, 0.45}, {450, 3.0, 0.4}, {900, 3.0, 0.35}, {2300, 2.5, 0.25}};
    v.bodyDry = 0.7;
    MelodicInstrument m = StringRecipe(name, v);
    m.roots = {43, 47, 51, 55, 59, 63, 67, 71, 75, 79, 83, 87, 91};
    m.middleSa = 61;
    m.labelLo = 43;
    m.labelHi = 93;
    m.referenceNote = 61;
    m.releaseSeconds = 1.5;  // santoor strings have no dampers
    m.tailFadeSeconds = 1.0;
    m.pitchFrom = 0.4;
    m.pitchSeconds = 1.2;
    return m;
}

MelodicInstrument Swarmandal(const std::string& name) {
    StringVoice v;
    v.seconds = 5.0;
    v.t60 = {8.0, 3.0, 130.0, 2000.0};
    v.damping = {0.06, 0.06, 130.0, 2000.0};
    v.position = 0.1;  // plucked with a finger plectrum near the end of the string
    v.width = 0.01;
    v.clickDb = -22.0;
    v.clickHz = 5000.0;
    v.clickSeconds = 0.002;
    v.secondPlaneCents = 0.8;
    v.secondPlaneLevel = 0.3;
    v.sympathetic = ScaleNotes(49, 96);  // all the other strings ring along
    v.sympatheticT60 = 4.0;
    v.coupling = 0.01;
    v.sympatheticLevel = 0.6;
    v.body = {{260, 3.0, 0.4}, {600, 3.0, 0.35}, {1400, 3.0, 0.3}, {3500, 2.5, 0.25}};
    v.bodyDry = 0.75;
    MelodicInstrument m = StringRecipe(name, v);
    m.roots = {49, 53, 56, 61, 65, 68, 73, 77, 80, 85, 89, 92};
    m.middleSa = 61;
    m.labelLo = 49;
    m.labelHi = 96;
    m.referenceNote = 61;
    m.releaseSeconds = 2.0;
    m.tailFadeSeconds = 1.0;
    m.pitchFrom = 0.4;
    m.pitchSeconds = 1.2;
    return m;
}
