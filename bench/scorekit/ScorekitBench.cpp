// Speed and memory of the score model's hot paths: loading and saving a very large composition file,
// and turning a large track into MIDI events and a MIDI file.

#include "AllocationCounter.h"

#include "interfaces/sharedtab/Instruments.h"
#include "scorekit/document/CompositionFile.h"
#include "scorekit/midi/MidiExportInfo.h"
#include "scorekit/model/Track.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// At 1,000 notes a part, this makes a track of 1,000 parts.
constexpr int kCompositionNotes = 1'000'000;
constexpr int kTrackNotes = 200'000;

// A melody track of `notes` notes spread over parts of 1,000 notes, as a recorded performance is.
std::unique_ptr<CTrack> MakeTrack(int notes)
{
    auto track = std::make_unique<CTrack>(BYTE{0}, instrumentID{12}, std::string("Harmonium"));
    constexpr int kNotesPerPart = 1000;
    int placed = 0;
    // The inner loop advances `placed`, so the last part is shorter when `notes` is not a multiple
    // of 1,000. Part ids start at 1.
    for (int id = 1; placed < notes; ++id) {
        auto part = std::make_unique<CTimedMusPart>(0u, static_cast<unsigned>(id), instrumentID{12});
        for (int i = 0; i < kNotesPerPart && placed < notes; ++i, ++placed) {
            // `placed` runs on across the parts, so each note starts 192 after the one before, and
            // its length of 180 leaves a gap of 12. Pitches cycle through 48 to 83. The last of a
            // million notes starts just below 192,000,000, which fits an int.
            auto note = std::make_unique<CNote>(static_cast<MidiNote>(48 + placed % 36), placed * 192, 180, BYTE{100});
            // Notes 0, 50, 100 and so on carry a bend, 20 in each full part, so the data is not
            // uniform.
            if (placed % 50 == 0) {
                note->m_hasBend = true;
                note->m_bendFrom = -1;
            }
            part->AddNote(std::move(note));
        }
        track->AddMusPart(std::move(part));
    }
    return track;
}

void BM_SaveComposition(benchmark::State& state)
{
    TrackList tracks;
    tracks.push_back(MakeTrack(kCompositionNotes));
    const CVLFileInfo info;
    for (auto _ : state) {
        auto bytes = WriteComposition(info, tracks);
        benchmark::DoNotOptimize(bytes.data());
    }
    // The two flags together turn the note count into seconds per note: an iteration of 0.5 s over
    // 1,000,000 notes shows as 500 ns.
    state.counters["per_note"] = benchmark::Counter(static_cast<double>(kCompositionNotes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SaveComposition)->Unit(benchmark::kMillisecond);

void BM_LoadComposition(benchmark::State& state)
{
    TrackList source;
    source.push_back(MakeTrack(kCompositionNotes));
    const auto bytes = WriteComposition(CVLFileInfo(), source);
    // From here the benchmark needs just the written bytes, so the source model is freed before a
    // second one is loaded.
    source.clear();
    std::size_t modelBytes = 0;
    std::size_t peakBytes = 0;
    for (auto _ : state) {
        // `bytes` is already live here, so the file's own buffer stays out of both differences.
        // Resetting the peak after this reading keeps it at or above `before`, and the unsigned
        // subtraction below cannot wrap.
        const std::size_t before = AllocationCounter::LiveBytes();
        AllocationCounter::ResetPeak();
        Composition composition = ReadComposition(bytes);
        modelBytes = AllocationCounter::LiveBytes() - before;
        peakBytes = AllocationCounter::PeakBytes() - before;
        benchmark::DoNotOptimize(composition.tracks.data());
        // Freeing a million notes is not part of loading, so the clock stands still for it. The
        // tracks must go before the next iteration takes its `before`.
        state.PauseTiming();
        composition.tracks.clear();
        state.ResumeTiming();
    }
    state.counters["per_note"] = benchmark::Counter(static_cast<double>(kCompositionNotes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The model's own memory, its peak while loading, and the file's bytes, which the loader reads
    // whole before it parses them.
    state.counters["model_bytes_per_note"] = static_cast<double>(modelBytes) / kCompositionNotes;
    state.counters["peak_bytes_per_note"] = static_cast<double>(peakBytes) / kCompositionNotes;
    state.counters["file_bytes_per_note"] = static_cast<double>(bytes.size()) / kCompositionNotes;
}
BENCHMARK(BM_LoadComposition)->Unit(benchmark::kMillisecond);

void BM_CreateMidiEvents(benchmark::State& state)
{
    const auto track = MakeTrack(kTrackNotes);
    int events = 0;
    for (auto _ : state) {
        int count = 0;
        MidiEventArray array(track->CreateMidiEvents(count, 4));
        // The count comes from the conversion itself, because the number of events is not the
        // number of notes.
        events = count;
        benchmark::DoNotOptimize(array.get());
    }
    state.counters["per_event"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateMidiEvents)->Unit(benchmark::kMillisecond);

void BM_SaveAsMidi(benchmark::State& state)
{
    const auto track = MakeTrack(kTrackNotes);
    // The process id keeps two runs at the same time from writing to one file.
    const std::string path = "/tmp/velora-bench-" + std::to_string(getpid()) + ".mid";
    MidiExportInfo info;
    int events = 0;
    for (auto _ : state) {
        if (!track->SaveAsMidi(path, info, 4))
            state.SkipWithError("SaveAsMidi failed");
    }
    {
        // SaveAsMidi returns no event count, so the same conversion, with the same last argument,
        // is run once more outside the timed loop.
        int count = 0;
        MidiEventArray array(track->CreateMidiEvents(count, 4));
        events = count;
    }
    std::remove(path.c_str());
    state.counters["per_event"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SaveAsMidi)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Tracks and parts name instruments, which must be known to load.
    if (!LoadInstruments())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
