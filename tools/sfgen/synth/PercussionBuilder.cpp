#include "synth/PercussionBuilder.h"

#include <cmath>
#include <cstdlib>

#include "synth/Dsp.h"
#include "synth/Levels.h"
#include "synth/NoteNames.h"
#include "synth/Parallel.h"
#include "synth/Rng.h"

namespace {

// Every rendering is levelled so its loudest 400 ms sits here, plus the stroke's own level.
constexpr double kStrokeLoudness = -20.0;
// Strike transients above this are limited (16 dB above the loudness target, a drum recording's
// usual crest), so a few clicks do not decide the level of the whole set.
constexpr double kPeakCeiling = 0.63;

struct Rendering {
    const KitStroke* stroke;
    int offset;  // semitones from the block's C# (tuned strokes)
    int root;    // note the rendering sounds at unshifted
    bool soft;   // the gentle layer
    Sample sample;
};

std::uint64_t SeedFor(const std::string& kit, int note, int offset, bool soft) {
    return Rng::For(static_cast<std::uint64_t>(note * 128 + offset + 64 + (soft ? 1 << 16 : 0)), kit.c_str()).Next();
}

// The same stroke played gently: the finger meets the head more slowly (a darker strike), slaps less
// and raises the tension less.
StrokeSpec Gentle(StrokeSpec s) {
    s.brightnessHz *= 0.35;
    s.noiseDb -= 8.0;
    s.tensionBump *= 0.4;
    return s;
}

// Picks, for a note `offset` semitones from C#, the rendered tuning that needs the least resampling.
int NearestTuning(const std::vector<int>& tunings, int offset) {
    int best = tunings.front();
    for (int t : tunings)
        if (std::abs(t - offset) < std::abs(best - offset)) best = t;
    return best;
}

void Render(const PercussionKit& kit, Rendering& r) {
    const KitStroke& s = *r.stroke;
    const DrumHead& head = s.head == Head::Treble ? kit.treble : kit.bass;
    double hz = s.hz;
    if (IsTunedNote(s.note)) hz = kit.trebleHz * std::pow(2.0, r.offset / 12.0);
    else if (hz <= 0.0) hz = s.head == Head::Treble ? kit.trebleHz : kit.bassHz;
    const double sr = kit.sampleRate;
    std::vector<float> pcm = RenderStroke(head, hz, r.soft ? Gentle(s.sound) : s.sound, sr, SeedFor(kit.name, s.note, r.offset, r.soft));
    TruncateWithFade(pcm, std::max<std::size_t>(AudibleLength(pcm, sr, -60.0), static_cast<std::size_t>(0.05 * sr)), 0.03, sr);
    LevelLoudness(pcm, sr, kStrokeLoudness + s.levelDb, kPeakCeiling);
    // Both layers are levelled alike: the player's velocity curve makes the gentle one quieter.
    r.sample.name = SampleName(kit.name, std::to_string(s.note) + (IsTunedNote(s.note) ? (r.offset >= 0 ? "+" : "") + std::to_string(r.offset) : "") +
                                             (r.soft ? "s" : ""));
    r.sample.pcm = std::move(pcm);
    r.sample.sampleRate = kit.sampleRate;
    r.sample.rootKey = r.root;
}

}  // namespace

BuiltInstrument BuildPercussion(const PercussionKit& kit, unsigned threads) {
    std::vector<Rendering> renderings;
    for (const bool soft : {false, true}) {
        if (soft && kit.softBelow <= 0) break;
        for (const KitStroke& s : kit.strokes) {
            if (IsTunedNote(s.note))
                for (int offset : kit.tunings) renderings.push_back({&s, offset, s.note + offset, soft, {}});
            else
                renderings.push_back({&s, 0, s.note, soft, {}});
        }
    }
    ParallelFor(renderings.size(), threads, [&](std::size_t i) { Render(kit, renderings[i]); });

    BuiltInstrument built;
    built.instrument.name = kit.name;
    for (const Rendering& r : renderings) {
        const int index = static_cast<int>(built.samples.size());
        built.samples.push_back(r.sample);
        const KitStroke& s = *r.stroke;
        // Drums are not stopped by a note-off; a new stroke on the same head stops the old one, as the
        // hand does.
        const int exclusiveClass = s.head == Head::Treble ? 1 : 2;
        auto addZone = [&](int lo, int hi) {
            Zone z;
            z.keyLo = lo;
            z.keyHi = hi;
            z.sampleIndex = index;
            if (kit.softBelow > 0)
                z.Set(Gen::VelRange, r.soft ? (kit.softBelow - 1) << 8 : kit.softBelow | 127 << 8);
            z.Set(Gen::ReleaseVolEnv, Timecents(kit.releaseSeconds)).Set(Gen::ExclusiveClass, exclusiveClass);
            built.instrument.zones.push_back(z);
        };
        if (!IsTunedNote(s.note)) {
            addZone(s.note, s.note);
            built.noteTexts[s.note] = s.name;
            continue;
        }
        // The block's notes nearest to this rendering's tuning play it, resampled.
        for (int offset = -5; offset <= 6;) {
            if (NearestTuning(kit.tunings, offset) != r.offset) {
                ++offset;
                continue;
            }
            const int lo = offset;
            while (offset <= 6 && NearestTuning(kit.tunings, offset) == r.offset) ++offset;
            addZone(s.note + lo, s.note + offset - 1);
        }
    }
    for (const KitStroke& s : kit.strokes) {
        if (!IsTunedNote(s.note)) continue;
        for (int offset = -5; offset <= 6; ++offset)
            built.noteTexts[s.note + offset] = offset == 0 ? s.name : s.name + " (" + PitchClassName(s.note + offset) + ")";
    }
    return built;
}
