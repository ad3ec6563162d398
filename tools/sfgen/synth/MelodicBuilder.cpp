#include "synth/MelodicBuilder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "analysis/Measure.h"
#include "synth/Dsp.h"
#include "synth/Levels.h"
#include "synth/NoteNames.h"
#include "synth/Parallel.h"
#include "synth/Rng.h"

namespace {

constexpr double kNoteLoudness = -20.0;
constexpr double kPeakCeiling = 0.63;  // as for percussion: 16 dB above the loudness target

struct Rendering {
    int root;
    RenderedNote note;
    int sampleRate = 0;
};

void Render(const MelodicInstrument& recipe, Rendering& r) {
    const double sr = recipe.sampleRate, hz = MidiToHz(r.root);
    r.note = recipe.render(r.root, hz, sr, Rng::For(static_cast<std::uint64_t>(r.root), recipe.name.c_str()).Next());
    std::vector<float>& pcm = r.note.pcm;
    if (!r.note.looped)
        TruncateWithFade(pcm, std::max<std::size_t>(AudibleLength(pcm, sr, -60.0), static_cast<std::size_t>(0.2 * sr)),
                         AudibleLength(pcm, sr, -60.0) >= pcm.size() ? recipe.tailFadeSeconds : 0.05, sr);

    // Trim the pitch: a player plays the sample at its stored rate, so storing the rate a little off
    // moves the pitch by exactly the measured error.
    std::size_t from = static_cast<std::size_t>(recipe.pitchFrom * sr);
    std::size_t length = static_cast<std::size_t>(recipe.pitchSeconds * sr);
    if (r.note.looped) {
        from = r.note.loopStart;
        length = r.note.loopEnd - r.note.loopStart;
    }
    from = std::min(from, pcm.size() / 2);
    length = std::min(length, pcm.size() - from);
    const double measured = EstimatePitch(pcm.data() + from, length, sr, hz, recipe.pitchHarmonics);
    if (measured <= 0.0) throw std::runtime_error(recipe.name + ": no pitch found in the rendering of note " + std::to_string(r.root));
    r.sampleRate = static_cast<int>(std::lround(sr * hz / measured));

    // Loops are never peaky, and stay untouched by a limiter.
    LevelLoudness(pcm, sr, kNoteLoudness, r.note.looped ? 0.0 : kPeakCeiling);
}

}  // namespace

BuiltInstrument BuildMelodic(const MelodicInstrument& recipe, unsigned threads) {
    std::vector<Rendering> renderings;
    for (int root : recipe.roots) renderings.push_back({root, {}});
    ParallelFor(renderings.size(), threads, [&](std::size_t i) { Render(recipe, renderings[i]); });

    BuiltInstrument built;
    built.instrument.name = recipe.name;
    for (std::size_t i = 0; i < renderings.size(); ++i) {
        Rendering& r = renderings[i];
        Sample s;
        s.name = SampleName(recipe.name, std::to_string(r.root));
        s.pcm = std::move(r.note.pcm);
        s.sampleRate = r.sampleRate;
        s.rootKey = r.root;
        s.looped = r.note.looped;
        s.loopStart = r.note.loopStart;
        s.loopEnd = r.note.loopEnd;
        built.samples.push_back(std::move(s));

        // Each rendering plays the notes up to half-way to its neighbours; the outer ones reach the
        // ends of the keyboard.
        Zone z;
        z.keyLo = i == 0 ? 0 : (renderings[i - 1].root + r.root) / 2 + 1;
        z.keyHi = i + 1 == renderings.size() ? 127 : (r.root + renderings[i + 1].root) / 2;
        z.sampleIndex = static_cast<int>(i);
        z.Set(Gen::SampleModes, r.note.looped ? 1 : 0).Set(Gen::ReleaseVolEnv, Timecents(recipe.releaseSeconds));
        built.instrument.zones.push_back(z);
    }
    for (int note = recipe.labelLo; note <= recipe.labelHi; ++note)
        built.noteTexts[note] = NoteName(note) + " " + SargamText(note, recipe.middleSa);
    return built;
}
