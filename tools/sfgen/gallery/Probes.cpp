/*
 * Renders single notes through a FluidRender and measures pitch and loudness. ReferenceLoudness
 * takes its note from the instrument's recipe facts and plays it through PlayOnce, while PitchOf
 * works on a signal that is already rendered.
 */
#include "gallery/Probes.h"

#include <algorithm>
#include <cmath>

#include "analysis/Measure.h"
#include "synth/PercussionKits.h"

double ExpectedStrokeHz(const RecipeFacts& kit, int note) {
    // Three semitones above the C# give trebleHz * 2^(3/12), about 1.189 times the treble tuning.
    return kit.trebleHz * std::pow(2.0, (note - BlockCsharp(note)) / 12.0);
}

std::vector<float> PlayOnce(FluidRender& fluid, const TableEntry& entry, int note, double seconds, int velocity) {
    return fluid.Render(entry.sfBank, entry.sfPreset, {{0.0, seconds, note, velocity}}, seconds);
}

double PitchOf(const std::vector<float>& signal, double sampleRate, double from, double seconds, double expectedHz,
               int harmonics) {
    // Clipping the start first keeps the unsigned signal.size() - start from wrapping.
    const std::size_t start = std::min(signal.size(), static_cast<std::size_t>(from * sampleRate));
    const std::size_t length = std::min(signal.size() - start, static_cast<std::size_t>(seconds * sampleRate));
    return EstimatePitch(signal.data() + start, length, sampleRate, expectedHz, harmonics);
}

double ReferenceLoudness(FluidRender& fluid, const TableEntry& entry) {
    const RecipeFacts facts = DescribeInstrument(entry.id);
    const std::vector<float> s = PlayOnce(fluid, entry, facts.referenceNote, facts.percussion ? 1.5 : 2.0);
    return MeasureLoudness(s.data(), s.size(), fluid.SampleRate()).momentaryMax;
}
