#include "synth/PercussionKits.h"

#include <cmath>

#include "synth/Dsp.h"
#include "synth/Modal.h"
#include "synth/Rng.h"

namespace {

// Modes above the hand-placed ones: the unloaded membrane's pattern, stretched to sit above them, with
// a little scatter. They are short-lived and give the strike its crack.
void AddHighModes(std::vector<MembraneMode>& modes, double stretch, double t60, double lowest, std::uint64_t seed) {
    Rng rng(seed);
    for (int m = 0; m <= 12; ++m)
        for (int n = 1; n <= 5; ++n) {
            const double ratio = BesselZero(m, n) / BesselZero(0, 1) * stretch * (1.0 + 0.015 * rng.Bipolar());
            if (ratio <= lowest || ratio > 45.0) continue;
            modes.push_back({m, n, ratio, t60 * std::pow(lowest / ratio, 1.5)});
        }
}

// A head loaded with a syahi: the paste's weight pulls the first nine modes onto nearly whole-number
// ratios (1, 2, 3, 4, 5 with the degenerate pairs split by a few parts in a thousand, which makes them
// beat slowly). Decay times are those of a tabla dayan; `t60Scale` stretches them for larger heads.
DrumHead LoadedHead(double t60Scale, std::uint64_t seed) {
    DrumHead head;
    head.modes = {
        {0, 1, 1.000, 0.95}, {1, 1, 2.000, 2.30}, {2, 1, 2.997, 2.00}, {0, 2, 3.004, 0.65},
        {3, 1, 3.996, 1.70}, {1, 2, 4.006, 0.85}, {4, 1, 4.995, 1.30}, {2, 2, 5.004, 0.65},
        {0, 3, 5.014, 0.36}, {5, 1, 5.988, 0.90}, {3, 2, 6.040, 0.48}, {1, 3, 6.130, 0.34},
        {6, 1, 6.930, 0.62}, {4, 2, 7.100, 0.38}, {2, 3, 7.350, 0.26}, {0, 4, 7.620, 0.18},
        {7, 1, 7.880, 0.42}, {5, 2, 8.170, 0.26}, {3, 3, 8.520, 0.19}, {1, 4, 8.860, 0.14},
        {8, 1, 8.840, 0.33},
    };
    for (MembraneMode& m : head.modes) m.t60 *= t60Scale;
    AddHighModes(head.modes, 1.74, 0.25 * t60Scale, 9.0, seed);
    head.radiation = {1.0, 0.55, 0.40, 0.32, 0.27, 0.22};
    return head;
}

// A bass head loaded off centre (bayan, dholak's bass side): a strong fundamental, a fairly harmonic
// second partial and quickly fading upper ones.
DrumHead BassHead(double t60Scale, double upperDamping, std::uint64_t seed) {
    DrumHead head;
    head.modes = {
        {0, 1, 1.000, 1.30}, {1, 1, 1.985, 0.75}, {2, 1, 2.940, 0.45}, {0, 2, 3.120, 0.30},
        {3, 1, 3.900, 0.32}, {1, 2, 4.330, 0.22}, {4, 1, 4.880, 0.22}, {2, 2, 5.520, 0.16},
        {0, 3, 6.100, 0.12}, {5, 1, 5.850, 0.16},
    };
    for (MembraneMode& m : head.modes) m.t60 *= t60Scale * (m.ratio > 1.5 ? upperDamping : 1.0);
    AddHighModes(head.modes, 1.25, 0.08 * t60Scale * upperDamping, 6.2, seed);
    head.radiation = {1.0, 0.6, 0.45, 0.35, 0.3};
    return head;
}

// The dholak's treble skin, thin and lightly loaded: the first few modes still fall near whole-number
// ratios, so the drum has a clear pitch, but they die quickly and the strike's inharmonic upper modes
// are strong: a crisp, higher "tak" rather than the tabla's singing ring.
DrumHead LightlyLoadedHead(std::uint64_t seed) {
    DrumHead head;
    head.modes = {
        {0, 1, 1.000, 0.30}, {1, 1, 2.000, 0.55}, {2, 1, 2.994, 0.45}, {0, 2, 3.007, 0.20},
        {3, 1, 3.992, 0.36}, {1, 2, 4.010, 0.20}, {4, 1, 4.990, 0.26}, {2, 2, 5.010, 0.15},
    };
    AddHighModes(head.modes, 1.2, 0.12, 5.4, seed);
    head.radiation = {1.0, 0.6, 0.45, 0.35, 0.3};
    return head;
}

// A pair of small thick bronze cymbals. Their partials are inharmonic; the second cymbal of the pair is
// a little higher, so close partials beat and shimmer.
DrumHead CymbalPair(std::uint64_t seed) {
    DrumHead head;
    const double ratios[] = {1.000, 1.515, 2.362, 2.871, 3.408, 4.052, 4.660, 5.390, 6.110, 6.820, 7.700, 8.620, 9.480, 10.55};
    Rng rng(seed);
    for (int cymbal = 0; cymbal < 2; ++cymbal) {
        const double offset = cymbal == 0 ? 1.0 : 1.0135;
        for (double r : ratios) {
            // A little scatter, except on the lowest partial, which carries the pair's tuning.
            const double scatter = 1.0 + 0.002 * rng.Bipolar();
            const double ratio = r * offset * (cymbal == 0 && r == 1.0 ? 1.0 : scatter);
            head.modes.push_back({-1, 0, ratio, 3.2 * std::pow(1.0 / ratio, 0.55), cymbal == 0 ? 1.0 : 0.8});
        }
        for (int i = 0; i < 40; ++i) {
            const double ratio = rng.Range(4.0, 14.0) * offset;
            head.modes.push_back({-1, 0, ratio, rng.Range(0.15, 0.6), 0.35});
        }
    }
    return head;
}

KitStroke Tuned(int csharp, const char* name, StrokeSpec sound, double levelDb) {
    return {csharp, name, Head::Treble, sound, levelDb, 0.0};
}

// ---- The strokes of a two-headed kit, by kind. Each kit adjusts them to its own drums. ----

// Open stroke on the centre of the paste: the axisymmetric modes ring, led by the fundamental.
StrokeSpec OpenCentre() {
    StrokeSpec s;
    s.strikeRadius = 0.06;
    s.brightnessHz = 1400;
    s.decayScale = 1.15;
    s.tensionBump = 0.012;
    s.noiseDb = -34;
    s.noiseHz = 1500;
    s.noiseSeconds = 0.004;
    s.seconds = 2.2;
    return s;
}
// On the paste a little off centre, the ring finger lightly on the open skin: shorter and rounder.
StrokeSpec HalfOpenCentre() {
    StrokeSpec s = OpenCentre();
    s.strikeRadius = 0.22;
    s.brightnessHz = 1800;
    s.decayScale = 0.5;
    s.highDamping = 2.0;
    s.touches = {{0.85, 0.5, 8.0}};
    s.seconds = 1.2;
    return s;
}
// The index on the open skin between paste and rim, the ring finger resting on the paste's edge at a
// quarter turn: the fundamental is choked, the second and fourth partials ring.
StrokeSpec OpenSkin() {
    StrokeSpec s;
    s.strikeRadius = 0.68;
    s.brightnessHz = 2600;
    s.touches = {{0.48, 1.3, 60.0}};
    s.tensionBump = 0.006;
    s.noiseDb = -30;
    s.noiseHz = 2500;
    s.noiseSeconds = 0.003;
    s.seconds = 1.8;
    return s;
}
// The index flicks the rim while the ring finger rests on the paste's edge: the low modes are
// choked and the upper partials ring, the bright "ting" of Na.
StrokeSpec Rim() {
    StrokeSpec s;
    s.strikeRadius = 0.93;
    s.brightnessHz = 4000;
    s.touches = {{0.50, 0.25, 28.0}};
    s.tensionBump = 0.004;
    s.noiseDb = -28;
    s.noiseHz = 3500;
    s.noiseSeconds = 0.0025;
    s.seconds = 1.6;
    return s;
}
StrokeSpec SoftRim() {
    StrokeSpec s = Rim();
    s.brightnessHz = 2500;
    s.touches = {{0.50, 0.25, 70.0}};
    s.noiseDb = -34;
    s.seconds = 1.0;
    return s;
}
StrokeSpec StoppedRim() {
    StrokeSpec s = Rim();
    s.decayScale = 0.35;
    s.touches = {{0.50, 0.25, 90.0}};
    s.noiseDb = -24;
    s.seconds = 0.7;
    return s;
}
// Fingers strike the paste and stay: every mode is choked, a dull pitched tap with skin noise.
StrokeSpec Closed(double radius, double brightness, double noiseDb, double noiseHz, double noiseSeconds) {
    StrokeSpec s;
    s.strikeRadius = radius;
    s.brightnessHz = brightness;
    s.touches = {{radius, 0.0, 280.0}, {std::min(0.95, radius + 0.18), 0.4, 180.0}};
    s.decayScale = 0.25;
    s.noiseDb = noiseDb;
    s.noiseHz = noiseHz;
    s.noiseQ = 0.7;
    s.noiseSeconds = noiseSeconds;
    s.seconds = 0.4;
    return s;
}
// Flat fingers slap the whole head and stay on it.
StrokeSpec Slap(double brightness, double noiseDb, double noiseHz, double noiseSeconds) {
    StrokeSpec s;
    s.strikeRadius = 0.5;
    s.brightnessHz = brightness;
    s.touches = {{0.3, 0.0, 300.0}, {0.6, 1.0, 300.0}, {0.85, 2.0, 200.0}};
    s.decayScale = 0.15;
    s.noiseDb = noiseDb;
    s.noiseHz = noiseHz;
    s.noiseQ = 0.55;
    s.noiseSeconds = noiseSeconds;
    s.seconds = 0.45;
    return s;
}
// Open rim slap: crisp with a short ring.
StrokeSpec RimSlap() {
    StrokeSpec s = Rim();
    s.strikeRadius = 0.95;
    s.brightnessHz = 6000;
    s.touches = {{0.5, 0.2, 60.0}};
    s.decayScale = 0.5;
    s.noiseDb = -10;
    s.noiseHz = 3500;
    s.noiseQ = 1.0;
    s.noiseSeconds = 0.008;
    s.seconds = 0.9;
    return s;
}
// Bass head struck on the open skin near the paste, the wrist resting lightly at the rim.
StrokeSpec BassOpen() {
    StrokeSpec s;
    s.strikeRadius = 0.55;
    s.brightnessHz = 900;
    s.touches = {{0.92, 2.0, 6.0}};
    s.tensionBump = 0.03;
    s.tensionSeconds = 0.05;
    s.noiseDb = -30;
    s.noiseHz = 600;
    s.noiseSeconds = 0.008;
    s.seconds = 2.0;
    return s;
}
StrokeSpec WithGlide(StrokeSpec s, double from, double to, double delay, double seconds, bool returns = false) {
    s.glide = {from, to, delay, seconds, returns};
    return s;
}
StrokeSpec Softer(StrokeSpec s, double brightnessFactor, double noiseDbOffset) {
    s.brightnessHz *= brightnessFactor;
    s.noiseDb += noiseDbOffset;
    return s;
}
StrokeSpec Flam(StrokeSpec s, double seconds, double db) {
    s.flamSeconds = seconds;
    s.flamDb = db;
    return s;
}

// The strokes of a two-headed kit, one per place of the common layout, named by `names` in the
// order of `kTwoHeadNotes`. Tuned places (the blocks' C#) are treble strokes that follow the key;
// the others are untuned: bass strokes on the bass head at the kit's bass tuning, treble ones on the
// treble head at its usual tuning.
constexpr int kTwoHeadNotes[] = {13,  25,  37,  49,  61,  73,  85,  92,  94,  97,  101, 102, 104, 106, 107,
                                 108, 109, 110, 111, 112, 113, 114, 115, 116, 118, 119, 120, 121, 122};
constexpr std::size_t kTwoHeadStrokes = sizeof(kTwoHeadNotes) / sizeof(kTwoHeadNotes[0]);

void AddTwoHeadStrokes(PercussionKit& kit, const char* const (&names)[kTwoHeadStrokes], double decayScale,
                       double glideRange) {
    // Closed strokes on the paste that still let the drum's pitch through for a moment: the fingers
    // stay on the head but press lightly.
    StrokeSpec ra = Closed(0.12, 2200, -18, 1800, 0.008);
    ra.touches = {{0.12, 0.0, 30.0}, {0.3, 0.4, 20.0}};
    ra.decayScale = 0.45;
    ra.seconds = 0.6;
    StrokeSpec ti = Closed(0.2, 1800, -16, 1300, 0.01);
    ti.touches = {{0.2, 0.0, 35.0}, {0.38, 0.4, 22.0}};
    ti.decayScale = 0.45;
    ti.seconds = 0.6;
    const StrokeSpec te = Closed(0.2, 1500, -14, 1200, 0.012);
    const StrokeSpec re = Closed(0.12, 2000, -16, 1800, 0.009);
    StrokeSpec tit = Closed(0.9, 5000, -14, 4000, 0.005);
    tit.touches = {{0.9, 0.0, 260.0}, {0.5, 0.3, 100.0}};

    const StrokeSpec open = BassOpen();
    StrokeSpec sustained = open;
    sustained.decayScale = 1.2;
    sustained.seconds = 2.2;
    const StrokeSpec closed = Slap(700, -6, 500, 0.025);
    StrokeSpec light = closed;
    light.touches = {{0.5, 0.0, 200.0}, {0.7, 0.5, 150.0}};
    light.decayScale = 0.2;
    light.brightnessHz = 900;
    light.noiseDb = -10;
    light.noiseHz = 700;
    light.noiseSeconds = 0.012;
    StrokeSpec palm = open;
    palm.strikeRadius = 0.3;
    palm.brightnessHz = 600;
    palm.decayScale = 1.3;
    palm.tensionBump = 0.05;
    palm.noiseDb = -16;
    palm.noiseHz = 300;
    palm.noiseSeconds = 0.015;
    palm.seconds = 2.4;

    auto scaled = [decayScale](StrokeSpec s) {
        s.decayScale *= decayScale;
        s.seconds *= std::sqrt(decayScale);
        return s;
    };
    const double up = glideRange;
    struct Place {
        Head head;
        StrokeSpec sound;
        double levelDb;
    };
    const Place places[kTwoHeadStrokes] = {
        {Head::Treble, scaled(SoftRim()), -5.0},                                  // 13 Ne
        {Head::Treble, ra, -5.0},                                                 // 25 Ra
        {Head::Treble, scaled(HalfOpenCentre()), -2.0},                           // 37 Di
        {Head::Treble, scaled(OpenCentre()), 0.0},                                // 49 Tun
        {Head::Treble, scaled(Rim()), 0.0},                                       // 61 Na
        {Head::Treble, scaled(OpenSkin()), -1.0},                                 // 73 Tin
        {Head::Treble, ti, -4.0},                                                 // 85 Ti
        {Head::Bass, closed, -3.0},                                               // 92 Ke
        {Head::Bass, open, 1.0},                                                  // 94 Ge
        {Head::Bass, WithGlide(sustained, 0.0, up, 0.03, 0.35), 1.0},             // 97 Ghe
        {Head::Treble, te, -5.0},                                                 // 101 Te
        {Head::Treble, re, -6.0},                                                 // 102 Re
        {Head::Treble, Slap(1200, -8, 900, 0.02), -4.0},                          // 104 Tak
        {Head::Treble, tit, -7.0},                                                // 106 Tit
        {Head::Bass, Slap(500, -4, 350, 0.035), -1.0},                            // 107 Kat
        {Head::Treble, scaled(StoppedRim()), -2.0},                               // 108 Ta (stopped)
        {Head::Bass, Softer(open, 0.65, -6), -9.0},                               // 109 Ge (soft)
        {Head::Bass, WithGlide(open, up * 0.8, up * 0.8, 0, 0), 0.0},             // 110 Ge (high)
        {Head::Bass, WithGlide(sustained, up, 0.0, 0.02, 0.3), 0.0},              // 111 Ge (glide down)
        {Head::Bass, WithGlide(sustained, 0.0, up * 1.2, 0.05, 0.3, true), 0.0},  // 112 Gumki
        {Head::Bass, light, -7.0},                                                // 113 Ke (light)
        {Head::Treble, Flam(te, 0.028, -2.0), -5.0},                              // 114 Tra
        {Head::Treble, RimSlap(), -1.0},                                          // 115 Chat
        {Head::Treble, Softer(te, 0.7, -4), -13.0},                               // 116 Te (soft)
        {Head::Bass, WithGlide(open, -up * 0.4, -up * 0.4, 0, 0), 0.0},           // 118 Ge (low)
        {Head::Bass, Softer(closed, 0.7, -4), -11.0},                             // 119 Ke (soft)
        {Head::Treble, Softer(ti, 0.7, -4), -13.0},                               // 120 Ti (soft)
        {Head::Treble, Softer(re, 0.7, -4), -13.0},                               // 121 Re (soft)
        {Head::Bass, palm, 2.0},                                                  // 122 palm
    };
    for (std::size_t i = 0; i < kTwoHeadStrokes; ++i) {
        const Place& p = places[i];
        const int note = kTwoHeadNotes[i];
        kit.strokes.push_back({note, names[i], p.head, p.sound, p.levelDb, p.head == Head::Bass ? kit.bassHz : 0.0});
    }
}

}  // namespace

PercussionKit TablaKit() {
    PercussionKit kit;
    kit.name = "Tabla";
    kit.softBelow = 100;
    kit.treble = LoadedHead(1.0, 101);
    kit.bass = BassHead(1.0, 1.0, 102);
    kit.trebleHz = MidiToHz(61);  // C#: the usual tuning of the dayan
    kit.bassHz = 98.0;
    kit.tunings = {-4, 0, 4};
    kit.sampleRate = 32000;
    kit.releaseSeconds = 2.0;
    kit.referenceNote = 61;
    AddTwoHeadStrokes(kit, {"Ne", "Ra", "Di", "Tun", "Na", "Tin", "Ti", "Ke", "Ge", "Ghe", "Te", "Re", "Tak", "Tit",
                            "Kat", "Ta (stopped)", "Ge (soft)", "Ge (high)", "Ge (glide down)", "Gumki", "Ke (light)",
                            "Tra", "Chat", "Te (soft)", "Ge (low)", "Ke (soft)", "Ti (soft)", "Re (soft)", "Ge (palm)"},
                      1.0, 5.0);
    return kit;
}

PercussionKit PakhawajKit() {
    PercussionKit kit;
    kit.name = "Pakhawaj";
    kit.softBelow = 100;
    kit.treble = LoadedHead(1.35, 201);
    // The left head carries a fresh dough patch: deep, with its upper modes soaked up.
    kit.bass = BassHead(0.8, 0.45, 202);
    kit.trebleHz = MidiToHz(49);  // an octave below the tabla
    kit.bassHz = 68.0;
    kit.tunings = {-4, 0, 4};
    kit.sampleRate = 32000;
    kit.releaseSeconds = 2.0;
    kit.referenceNote = 61;
    AddTwoHeadStrokes(kit, {"Ne", "Ra", "Di", "Din", "Ta", "Tin", "Ti", "Ka", "Ga", "Ghe", "Te", "Re", "Tak", "Tit",
                            "Kat", "Ta (stopped)", "Ga (soft)", "Ga (high)", "Ga (glide down)", "Gumki", "Ki",
                            "Tra", "Chat", "Te (soft)", "Ga (low)", "Ka (soft)", "Ti (soft)", "Re (soft)", "Thaap"},
                      1.2, 2.0);
    return kit;
}

PercussionKit DholakKit() {
    PercussionKit kit;
    kit.name = "Dholak";
    kit.treble = LightlyLoadedHead(301);
    kit.pitchHarmonics = 3;
    kit.bass = BassHead(0.7, 0.7, 302);
    kit.trebleHz = MidiToHz(61);
    kit.bassHz = 90.0;
    kit.tunings = {-4, 0, 4};
    kit.sampleRate = 32000;
    kit.releaseSeconds = 1.5;
    kit.referenceNote = 61;
    AddTwoHeadStrokes(kit, {"Ne", "Ra", "Di", "Tun", "Na", "Tin", "Ti", "Ke", "Ge", "Ghe", "Te", "Re", "Tak", "Tit",
                            "Kat", "Ta (stopped)", "Ge (soft)", "Ge (high)", "Ge (glide down)", "Gumki", "Ke (light)",
                            "Tra", "Chat", "Te (soft)", "Ge (low)", "Ke (soft)", "Ti (soft)", "Re (soft)", "Thaap"},
                      0.8, 6.0);
    return kit;
}

PercussionKit ManjeeraKit() {
    PercussionKit kit;
    kit.name = "Manjeera";
    kit.treble = CymbalPair(401);
    kit.pitchHarmonics = 1;
    kit.bass = kit.treble;
    kit.trebleHz = MidiToHz(85);  // the lowest strong partial of the pair at C#
    kit.bassHz = kit.trebleHz;
    kit.tunings = {-4, 0, 4};
    kit.sampleRate = 32000;
    kit.releaseSeconds = 2.5;
    kit.referenceNote = 61;

    StrokeSpec ching;
    ching.brightnessHz = 9000;
    ching.noiseDb = -12;
    ching.noiseHz = 6000;
    ching.noiseQ = 0.7;
    ching.noiseSeconds = 0.008;
    ching.seconds = 2.6;
    StrokeSpec ring = ching;
    ring.decayScale = 1.3;
    ring.brightnessHz = 7000;
    ring.seconds = 3.0;
    StrokeSpec soft = Softer(ching, 0.45, -8);
    soft.seconds = 2.0;
    StrokeSpec edge = ching;
    edge.brightnessHz = 11000;
    edge.seconds = 2.2;
    StrokeSpec chik = ching;  // the pair meets and is half held together
    chik.decayScale = 0.25;
    chik.noiseDb = -6;
    chik.noiseSeconds = 0.012;
    chik.seconds = 0.5;
    StrokeSpec tik = ching;  // one rim taps the other
    tik.decayScale = 0.4;
    tik.brightnessHz = 12000;
    tik.noiseDb = -16;
    tik.noiseHz = 8000;
    tik.seconds = 1.2;
    StrokeSpec chak = chik;  // clapped and held: closed
    chak.decayScale = 0.04;
    chak.noiseDb = 0;
    chak.noiseHz = 4500;
    chak.noiseQ = 0.5;
    chak.noiseSeconds = 0.02;
    chak.seconds = 0.35;
    StrokeSpec jhan = ching;  // loosely clashed, sliding: noisy and long
    jhan.noiseDb = -4;
    jhan.noiseSeconds = 0.05;
    jhan.decayScale = 0.9;
    jhan.seconds = 2.4;

    StrokeSpec muffled = ching;  // a finger rests on the rim
    muffled.decayScale = 0.35;
    muffled.seconds = 1.2;
    StrokeSpec stopped = ching;  // clashed and caught at once
    stopped.decayScale = 0.2;
    stopped.seconds = 0.8;

    kit.strokes = {
        Tuned(13, "Ching (soft)", soft, -8.0),   Tuned(25, "Chik", chik, -4.0),
        Tuned(37, "Ching (muffled)", muffled, -3.0), Tuned(49, "Ching (let ring)", ring, -1.0),
        Tuned(61, "Ching", ching, 0.0),          Tuned(73, "Ching (edge)", edge, -3.0),
        Tuned(85, "Tik", tik, -8.0),
    };
    // The untuned places, by the kind of stroke a two-headed kit has there: open bass strokes become
    // loose clashes (Jhan), closed bass strokes the held clap (Chak), closed treble strokes short
    // touches (Chik, Tik).
    struct Untuned {
        int note;
        const char* name;
        StrokeSpec sound;
        double levelDb;
    };
    const Untuned untuned[] = {
        {92, "Chak", chak, -3.0},
        {94, "Jhan", jhan, 0.0},
        {97, "Jhan (swell)", Flam(jhan, 0.06, 1.0), 0.0},
        {101, "Chik (short)", chik, -5.0},
        {102, "Chik (light)", Softer(chik, 0.7, -3), -8.0},
        {104, "Chak (hard)", Softer(chak, 1.3, 2), -1.0},
        {106, "Tik (sharp)", Softer(tik, 1.2, 2), -7.0},
        {107, "Chak (heavy)", Softer(chak, 0.7, 3), 0.0},
        {108, "Ching (stopped)", stopped, -2.0},
        {109, "Jhan (soft)", Softer(jhan, 0.5, -6), -8.0},
        {110, "Jhan (bright)", Softer(jhan, 1.3, 0), -1.0},
        {111, "Jhan (long)", ring, -1.0},
        {112, "Jhan (swirl)", Flam(Softer(jhan, 0.8, 0), 0.11, -1.0), -1.0},
        {113, "Chak (light)", Softer(chak, 0.7, -3), -7.0},
        {114, "Chik-chik", Flam(chik, 0.05, -2.0), -4.0},
        {115, "Ching (sharp)", edge, -1.0},
        {116, "Chik (soft)", Softer(chik, 0.5, -4), -12.0},
        {118, "Jhan (dark)", Softer(jhan, 0.55, -2), -3.0},
        {119, "Chak (soft)", Softer(chak, 0.6, -4), -11.0},
        {120, "Tik (soft)", Softer(tik, 0.5, -4), -13.0},
        {121, "Chik (whisper)", Softer(chik, 0.4, -6), -15.0},
        {122, "Jhan (full)", Flam(jhan, 0.02, 0.0), 2.0},
    };
    for (const Untuned& u : untuned) kit.strokes.push_back({u.note, u.name, Head::Treble, u.sound, u.levelDb, kit.trebleHz});
    return kit;
}
