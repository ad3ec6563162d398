// The cost of one 256-frame audio callback while 16 channels sound 8 notes each, against the 5.8 ms
// the callback's frames last at 44.1 kHz (the target: at most 25 %).

#include "scorekit/midi/SmfWriter.h"
#include "soundeng/EngineCore.h"
#include "soundeng/VLAudio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFrames = 256;
constexpr double kRate = 44100.0;

// Takes the first listed SoundFont that exists. An empty result makes the benchmark skip with an
// error instead of measuring silence.
std::string FindSoundFont()
{
    for (const std::string& path : DefaultFallbackSoundFonts())
        if (std::filesystem::exists(path))
            return path;
    return {};
}

// 16 channels, 8 long notes each on a sustaining preset (choir, outside the suite's own table).
std::string WriteBusySong()
{
    const std::string path = (std::filesystem::temp_directory_path() / ("soundeng-bench-" + std::to_string(getpid()) + ".mid")).string();
    std::vector<MidiEvent> events;
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        events.push_back({0, static_cast<std::uint8_t>(0xC0 | channel), 52, 0, 0});
        // The keys of a channel lie 4 apart, so its 8 notes are distinct: channel 0 plays 40 to 68
        // and channel 15 plays 55 to 83.
        for (std::uint8_t voice = 0; voice < 8; ++voice)
            events.push_back({0, static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(40 + voice * 4 + channel), 80, 0});
    }
    // The note-offs come in a second pass, at tick 307,200, which keeps the list in time order and
    // the notes sounding long after the warm-up.
    for (std::uint8_t channel = 0; channel < 16; ++channel)
        for (std::uint8_t voice = 0; voice < 8; ++voice)
            events.push_back({768 * 400, static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(40 + voice * 4 + channel), 0, 0});
    SmfTrackContent tracks[2];
    tracks[1].events = events;
    WriteSmfFile(path, tracks);
    return path;
}

void Callback(benchmark::State& state)
{
    const std::string soundFont = FindSoundFont();
    if (soundFont.empty()) {
        state.SkipWithError("no General MIDI SoundFont installed");
        return;
    }
    EngineSettings settings;
    settings.output = "offline";
    settings.instruments.sampleFolder = "/nonexistent/";
    settings.instruments.fallbackSoundFonts = {soundFont};
    CVLAudio audio(static_cast<int>(state.range(0)), settings);
    const std::string path = WriteBusySong();
    MIDI_SEGMENT segment;
    segment.path = path;
    CVLPerformance& performance = *audio.GetPerformance(kMainPerformance);
    performance.LoadSegments(&segment, 1);
    performance.Play(1, 0);
    std::vector<float> left(kFrames);
    std::vector<float> right(kFrames);
    // 64 blocks of 256 frames are 16,384 frames, about 0.37 s of music that is rendered but not
    // timed.
    for (int i = 0; i < 64; ++i) // into the notes' sustain
        audio.Render(left.data(), right.data(), kFrames);
    double shares = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        audio.Render(left.data(), right.data(), kFrames);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // UseManualTime makes this the iteration's reported time, so it has to be set on each
        // pass. It covers Render and leaves out the bookkeeping around it.
        state.SetIterationTime(seconds);
        // A block lasts 256 / 44,100 s, about 5.8 ms, so a Render of 0.58 ms adds 0.1. The counter
        // below divides the sum by the iterations and shows 10 %.
        shares += seconds / (kFrames / kRate);
        benchmark::DoNotOptimize(left.data());
    }
    state.counters["share_of_block_%"] = benchmark::Counter(100.0 * shares, benchmark::Counter::kAvgIterations);
    // Shows whether the intended load was really sounding: the song starts 16 × 8 = 128 notes.
    state.counters["voices"] = audio.Engine().Core().ActiveVoices();
    std::filesystem::remove(path);
}
BENCHMARK(Callback)->ArgName("reverb")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
