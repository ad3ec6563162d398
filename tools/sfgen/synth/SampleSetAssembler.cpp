/*
 * Builds the table's instruments for this sample set one after another and merges them into a
 * single set. Each built instrument numbers its samples from zero, so its zones are shifted to
 * where those samples land in the shared list. One gain is applied at the very end, once the peak
 * of the whole set is known.
 */
#include "synth/SampleSetAssembler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "synth/Dsp.h"
#include "synth/Recipes.h"

namespace {
// The loudest sample of the whole set peaks here, leaving the players a little headroom for
// interpolation overshoot.
constexpr double kSetPeak = 0.89;
}  // namespace

AssembledSet AssembleSampleSet(const std::vector<TableEntry>& table, unsigned threads) {
    AssembledSet out;
    out.set.name = kSampleSetName;
    out.set.comment = "Synthesized by the Velora suite: percussion kits, tanpura, harmonium and melodic instruments.";
    for (const TableEntry& e : table) {
        if (e.sampleSet != kSampleSetFile) continue;
        if (!HasRecipe(e.id))
            throw std::runtime_error("instrument " + std::to_string(e.id) + " (" + e.name + ") names " + kSampleSetFile +
                                     " but the generator has no recipe for it");
        BuiltInstrument built = BuildInstrument(e.id, e.name, threads);
        // Taken before this instrument's samples are appended: with 40 samples already in the set,
        // its zone index 3 becomes 43.
        const int base = static_cast<int>(out.set.samples.size());
        const std::size_t count = built.samples.size();
        double seconds = 0.0;
        for (Sample& s : built.samples) {
            // The length has to be read before the move below empties the sample.
            seconds += static_cast<double>(s.pcm.size()) / s.sampleRate;
            out.set.samples.push_back(std::move(s));
        }
        for (Zone& z : built.instrument.zones) z.sampleIndex += base;
        // The instrument count before the push is the index the instrument is about to get, so the
        // preset must be added first.
        out.set.presets.push_back({e.name, e.sfBank, e.sfPreset, static_cast<int>(out.set.instruments.size())});
        out.set.instruments.push_back(std::move(built.instrument));
        out.noteTexts[e.name] = std::move(built.noteTexts);
        out.report.push_back({e.name, count, seconds});
    }
    // Every instrument is levelled to the same loudness already; one gain for all sets the peak.
    double peak = 0.0;
    for (const Sample& s : out.set.samples) peak = std::max(peak, PeakOf(s.pcm));
    // A silent or empty set is left alone, which avoids dividing by zero. Otherwise a peak of 1.78
    // halves every sample, keeping the balance between instruments.
    if (peak > 0.0)
        for (Sample& s : out.set.samples)
            for (float& v : s.pcm) v = static_cast<float>(v * kSetPeak / peak);
    return out;
}
