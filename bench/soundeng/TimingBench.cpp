// soundeng_timing: the engine's offline rendering against FluidSynth's command-line renderer
// (`fluidsynth -ni -F`), both from the same Standard MIDI File with the same SoundFont, in one run:
//
//   1. speed: a 3-track, 2-minute composition rendered to a WAV file by each;
//   2. onset error: isolated notes at odd times; the onset of every note found in each rendering
//      and compared with the note's exact time (the engine's own dispatch error is printed too);
//   3. drift: the same over an hour of music, first minute against last minute.
//
// Usage: soundeng_timing [--soundfont FILE] [--minutes N] [--keep DIR]
// Needs the `fluidsynth` program (Debian package fluidsynth) for the comparison.

#include "scorekit/midi/SmfWriter.h"
#include "soundeng/AudioFileWriter.h"
#include "soundeng/EngineCore.h"
#include "soundeng/VLAudio.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kDivision = 768;
// Onset notes: one woodblock stroke (a preset outside the suite's instrument table, so both renderers
// play the same General MIDI preset) every 700 ticks, starting at odd ticks, at 97 beats per minute.
constexpr std::uint32_t kOnsetSpacing = 700;
constexpr std::uint32_t kOnsetTempo = 618556; // microseconds per quarter: 97.000 beats per minute
constexpr std::uint8_t kOnsetProgram = 115;
// Full scale is 1.0, so this is 60 dB below it.
constexpr float kOnsetThreshold = 1e-3f;
// About 91 ms. It is long enough that the zero crossings inside a stroke do not count as silence,
// and far shorter than the 24,863 frames or so between two strokes.
constexpr int kSilenceBeforeOnset = 4000; // frames below the threshold before an onset counts

double Seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

std::string FindSoundFont()
{
    for (const std::string& path : DefaultFallbackSoundFonts())
        if (std::filesystem::exists(path))
            return path;
    return {};
}

// Track 0 of the file holds just the tempo and time signature, so the caller's tracks move up by
// one. Each must already be in time order.
bool WriteSong(const std::string& path, std::uint32_t microsecondsPerQuarter, const std::vector<std::vector<MidiEvent>>& tracks)
{
    std::vector<SmfTrackContent> content(tracks.size() + 1);
    content[0].metas.push_back(SmfMetaEvent::Tempo(0, microsecondsPerQuarter));
    content[0].metas.push_back(SmfMetaEvent::TimeSignature(0, 4, 2, 24, 8));
    for (std::size_t i = 0; i < tracks.size(); ++i)
        content[i + 1].events = tracks[i];
    SmfWriteOptions options;
    options.division = kDivision;
    return WriteSmfFile(path, content, options);
}

// Appends the note-on and note-off together, so overlapping notes leave the list out of time
// order. Call SortByTime before writing it.
void AddNote(std::vector<MidiEvent>& events, std::uint32_t start, std::uint32_t length, std::uint8_t channel,
             std::uint8_t key, std::uint8_t velocity)
{
    events.push_back({start, static_cast<std::uint8_t>(0x90 | channel), key, velocity, 0});
    events.push_back({start + length, static_cast<std::uint8_t>(0x80 | channel), key, 0, 0});
}

// The sort must be stable: events at the same tick keep the order they were added in, which keeps
// a program change at tick 0 ahead of the first note.
void SortByTime(std::vector<MidiEvent>& events)
{
    std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) { return a.time < b.time; });
}

// Three tracks for two minutes at 120 beats per minute: a piano melody in eighths with chords, a bass
// in quarters, a woodblock in sixteenths.
bool WriteComposition(const std::string& path)
{
    std::vector<std::vector<MidiEvent>> tracks(3);
    const std::uint8_t programs[3] = {0, 32, 115};
    for (std::uint8_t t = 0; t < 3; ++t)
        tracks[t].push_back({0, static_cast<std::uint8_t>(0xC0 | t), programs[t], 0, 0});
    // Two minutes at 120 beats per minute.
    const std::uint32_t beats = 240;
    // A fixed seed gives the same song in each run, so timings can be compared. The generator
    // wraps at 32 bits and hands out its upper 16, since the low bits of such a generator repeat
    // quickly.
    std::uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (std::uint32_t eighth = 0; eighth < beats * 2; ++eighth) {
        const auto key = static_cast<std::uint8_t>(60 + next() % 24);
        AddNote(tracks[0], eighth * 384, 360, 0, key, 90);
        // A chord starts every 1,536 ticks and lasts 1,500, so it ends before the next begins. Its
        // notes fall in 48 to 50, 52 to 54 and 55 to 57, and the melody stays at 60 or above, so
        // no two notes on channel 0 share a key while sounding.
        if (eighth % 4 == 0)
            for (std::uint8_t k : {48, 52, 55})
                AddNote(tracks[0], eighth * 384, 1500, 0, static_cast<std::uint8_t>(k + next() % 3), 70);
    }
    for (std::uint32_t beat = 0; beat < beats; ++beat)
        AddNote(tracks[1], beat * 768, 700, 1, static_cast<std::uint8_t>(36 + next() % 12), 100);
    for (std::uint32_t sixteenth = 0; sixteenth < beats * 4; ++sixteenth)
        AddNote(tracks[2], sixteenth * 192, 100, 2, 76, static_cast<std::uint8_t>(60 + next() % 60));
    for (auto& track : tracks)
        SortByTime(track);
    return WriteSong(path, 500000, tracks);
}

// Gives exact times as fractional frames, not rounded, so that rounding does not enter the errors.
// One tick is about 35.52 frames: entry 0, tick 13, is frame 461.7 and entry 1, tick 713, is frame
// 25,324.8. The tick formula must match the one in WriteOnsetSong.
std::vector<double> OnsetTimes(int notes)
{
    std::vector<double> times;
    for (int i = 0; i < notes; ++i) {
        const double tick = 13.0 + static_cast<double>(i) * kOnsetSpacing;
        times.push_back(tick / kDivision * kOnsetTempo * 1e-6 * kRate);
    }
    return times;
}

bool WriteOnsetSong(const std::string& path, int notes)
{
    std::vector<MidiEvent> events = {{0, 0xC0, kOnsetProgram, 0, 0}};
    // The calibration stroke at tick 0: it starts exactly at frame 0 in the engine.
    AddNote(events, 0, 100, 0, 76, 127);
    // Counting from i + 1 puts the first measured stroke at tick 713 and leaves slot 0 empty, well
    // clear of the calibration stroke. CompareOnsets drops the matching entry of OnsetTimes.
    for (int i = 0; i < notes; ++i)
        AddNote(events, 13 + static_cast<std::uint32_t>(i + 1) * kOnsetSpacing, 100, 0, 76, 127);
    SortByTime(events);
    return WriteSong(path, kOnsetTempo, {events});
}

// Finds onsets in a stream of frames: the first frame above the threshold after a silence.
class OnsetDetector {
public:
    // The frame number and the length of the silence carry over from call to call, so the result
    // does not depend on how the stream is cut into blocks. One detector serves one stream.
    void Feed(const float* left, const float* right, int frames)
    {
        for (int i = 0; i < frames; ++i, ++m_frame) {
            const float level = std::max(std::abs(left[i]), std::abs(right[i]));
            if (level > kOnsetThreshold) {
                // A loud frame resets the silence whether or not it counts as an onset, so one
                // stroke gives one onset however long it rings.
                if (m_quiet >= kSilenceBeforeOnset)
                    onsets.push_back(m_frame);
                m_quiet = 0;
            } else {
                ++m_quiet;
            }
        }
    }
    std::vector<std::int64_t> onsets;

private:
    std::int64_t m_frame = 0;
    // Starting at the full count lets a stroke in the very first frames register, which the
    // calibration stroke at tick 0 needs.
    int m_quiet = kSilenceBeforeOnset; // the stream starts in silence
};

// Values are in frames. `worst` is the largest distance from zero in either direction, while
// `minimum` and `maximum` keep their sign.
struct ErrorStats {
    double worst = 0.0;
    double mean = 0.0;
    double meanAbsolute = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    std::size_t count = 0;
};

// Covers errors[from] up to but not including errors[to], with `to` cut to the size. An empty
// range returns zeros with a count of 0, which also avoids dividing by zero. For -2, 1 and 4 the
// worst is 4, the mean 1 and the mean absolute error 2.33.
ErrorStats Stats(const std::vector<double>& errors, std::size_t from, std::size_t to)
{
    ErrorStats stats;
    to = std::min(to, errors.size());
    if (from >= to)
        return stats;
    stats.minimum = stats.maximum = errors[from];
    for (std::size_t i = from; i < to; ++i) {
        stats.worst = std::max(stats.worst, std::abs(errors[i]));
        stats.mean += errors[i];
        stats.meanAbsolute += std::abs(errors[i]);
        stats.minimum = std::min(stats.minimum, errors[i]);
        stats.maximum = std::max(stats.maximum, errors[i]);
    }
    stats.count = to - from;
    stats.mean /= static_cast<double>(stats.count);
    stats.meanAbsolute /= static_cast<double>(stats.count);
    return stats;
}

void Print(const char* what, const ErrorStats& stats)
{
    std::printf("  %-34s notes %5zu  worst %6.1f  mean %+7.2f  mean|e| %6.2f  range [%+.0f, %+.0f] frames\n", what,
                stats.count, stats.worst, stats.mean, stats.meanAbsolute, stats.minimum, stats.maximum);
}

// Onset errors: detected onset - calibration delay - exact time, for the notes after the calibration one.
std::vector<double> OnsetErrors(const std::vector<std::int64_t>& onsets, const std::vector<double>& ideal, double calibration)
{
    std::vector<double> errors;
    for (std::size_t i = 0; i + 1 < onsets.size() && i < ideal.size(); ++i)
        errors.push_back(static_cast<double>(onsets[i + 1]) - calibration - ideal[i]);
    return errors;
}

// Runs a program without a shell; its exit status, or -1.
int RunProgram(const std::vector<std::string>& arguments)
{
    // The pointers lead into the caller's strings and the array is finished before the fork, so
    // the child has nothing to do but execute the program. The closing null marks the end for
    // execvp.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // execvp returns only when it fails. _exit then ends the child without flushing the output
        // buffers it inherited, which would print the parent's pending text twice. 127 is the
        // shell's usual status for a command that was not found.
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0)
        return -1;
    // A program ended by a signal has no exit status and gives -1 too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> CliArguments(const std::string& soundFont, const std::string& midi, const std::string& output,
                                      bool raw)
{
    // Reverb and chorus are off and the sample rate is fixed, to match the engine's settings in
    // RenderWithEngine.
    std::vector<std::string> arguments = {"fluidsynth", "-ni", "-q", "-R", "0", "-C", "0", "-r", std::to_string(kRate)};
    // Headerless floats in this machine's byte order, which RenderWithCli can read straight into a
    // float array.
    if (raw)
        arguments.insert(arguments.end(), {"-T", "raw", "-O", "float", "-E", "cpu"});
    arguments.insert(arguments.end(), {"-F", output, soundFont, midi});
    return arguments;
}

struct EngineRun {
    double seconds = 0.0;
    std::vector<std::int64_t> onsets;
    std::vector<double> dispatchErrors; // block frame - exact frame of every note-on
    std::int64_t frames = 0;
};

class NoteOnTap final : public EventTap {
public:
    void OnChannelMessage(std::int64_t blockSample, double idealSample, int, std::uint8_t status, std::uint8_t,
                          std::uint8_t data2) override
    {
        // The mask drops the channel number. In MIDI a note-on with velocity 0 is a note-off, so
        // it is left out.
        if ((status & 0xF0) == 0x90 && data2 > 0)
            errors.push_back(static_cast<double>(blockSample) - idealSample);
    }
    std::vector<double> errors;
};

// Renders `midi` on an offline engine at the file's own tempo; into `wav` when it is given.
EngineRun RenderWithEngine(const std::string& soundFont, const std::string& midi, const std::string& wav)
{
    // The clock starts before the engine is built, so loading the SoundFont counts here as it does
    // in the other renderer's run time.
    const auto start = std::chrono::steady_clock::now();
    EngineSettings settings;
    settings.output = "offline";
    settings.reverb = false;
    settings.instruments.sampleFolder = "/nonexistent/";
    settings.instruments.fallbackSoundFonts = {soundFont};
    CVLAudio audio(0, settings);
    NoteOnTap tap;
    audio.Engine().Core().SetTap(&tap);
    CVLPerformance& performance = *audio.GetPerformance(kMainPerformance);
    MIDI_SEGMENT segment;
    segment.path = midi;
    performance.LoadSegments(&segment, 1);
    performance.FollowSegmentTempo();
    performance.Play(0, 0);
    std::unique_ptr<AudioFileWriter> writer;
    if (!wav.empty())
        writer = AudioFileWriter::Create(wav, kRate, nullptr);
    OnsetDetector detector;
    std::vector<float> left(4096);
    std::vector<float> right(4096);
    EngineRun run;
    // Rendering goes on after the performance ends until the last voice has died away, so the
    // final note's tail is included. The length is therefore a whole number of 4,096-frame blocks.
    while (performance.IsPlaying() || audio.Engine().Core().ActiveVoices() > 0) {
        audio.Render(left.data(), right.data(), 4096);
        // With a writer the detector gets nothing and `onsets` stays empty, so the speed test does
        // not pay for onset detection.
        if (writer)
            writer->Write(left.data(), right.data(), 4096);
        else
            detector.Feed(left.data(), right.data(), 4096);
        run.frames += 4096;
    }
    // Closing comes before the clock is read, so finishing the file is part of the measured time.
    if (writer)
        writer->Close();
    run.seconds = Seconds(std::chrono::steady_clock::now() - start);
    run.onsets = std::move(detector.onsets);
    run.dispatchErrors = std::move(tap.errors);
    return run;
}

// The command-line renderer writing raw floats into a pipe that this program reads as it comes.
std::vector<std::int64_t> RenderWithCli(const std::string& soundFont, const std::string& midi, const std::string& folder)
{
    const std::string fifo = folder + "/cli.raw";
    // mkfifo fails when the name exists, as it may in a folder kept from an earlier run.
    std::filesystem::remove(fifo);
    if (mkfifo(fifo.c_str(), 0600) != 0)
        return {};
    std::vector<std::string> arguments = CliArguments(soundFont, midi, fifo, true);
    // Opening a pipe blocks until its other end is open too, so the program has to run on a second
    // thread while this one opens the pipe for reading.
    std::thread runner([arguments] { RunProgram(arguments); });
    OnsetDetector detector;
    std::ifstream in(fifo, std::ios::binary);
    std::vector<float> frames(2 * 4096);
    std::vector<float> left(4096);
    std::vector<float> right(4096);
    while (in) {
        in.read(reinterpret_cast<char*>(frames.data()), static_cast<std::streamsize>(frames.size() * sizeof(float)));
        // One frame is two floats, 8 bytes. The last read usually comes up short and sets the
        // stream's failure state, but gcount still tells what arrived: 8,000 bytes are 1,000
        // frames, which are fed before the loop ends.
        const auto count = static_cast<int>(in.gcount() / static_cast<std::streamsize>(2 * sizeof(float)));
        for (int i = 0; i < count; ++i) {
            left[static_cast<std::size_t>(i)] = frames[static_cast<std::size_t>(2 * i)];
            right[static_cast<std::size_t>(i)] = frames[static_cast<std::size_t>(2 * i + 1)];
        }
        detector.Feed(left.data(), right.data(), count);
    }
    // The end of the stream means the writing end is closed. Joining waits for the program to
    // exit, and a thread must be joined before it is destroyed.
    runner.join();
    return detector.onsets;
}

void CompareOnsets(const char* title, const std::string& soundFont, const std::string& folder, int notes)
{
    const std::string midi = folder + "/onsets-" + std::to_string(notes) + ".mid";
    if (!WriteOnsetSong(midi, notes)) {
        std::printf("cannot write %s\n", midi.c_str());
        return;
    }
    const std::vector<double> ideal = OnsetTimes(notes + 1);
    // The exact frames of the notes after the calibration stroke.
    std::vector<double> expected(ideal.begin() + 1, ideal.end());
    const EngineRun engine = RenderWithEngine(soundFont, midi, "");
    const std::vector<std::int64_t> cli = RenderWithCli(soundFont, midi, folder);
    // At least the calibration stroke and one measured stroke are needed, and onsets[0] is read
    // next.
    if (engine.onsets.size() < 2) {
        std::printf("no onsets found\n");
        return;
    }
    // The engine's delay is used for both renderers, so a constant offset of the other one stays
    // visible in its errors.
    const double calibration = static_cast<double>(engine.onsets[0]); // stroke at frame 0: the attack's delay
    const std::vector<double> engineErrors = OnsetErrors(engine.onsets, expected, calibration);
    const std::vector<double> cliErrors = OnsetErrors(cli, expected, calibration);
    // The first note-on is the calibration stroke, which is left out here as it is in the onset
    // errors.
    std::vector<double> dispatch(engine.dispatchErrors.begin() + 1, engine.dispatchErrors.end());
    // Strokes are about 0.564 s apart, so 106 whole ones fit in a minute.
    const std::size_t perMinute = static_cast<std::size_t>(60.0 / (kOnsetSpacing / 768.0 * kOnsetTempo * 1e-6));
    std::printf("%s (%d notes, attack delay %.0f frames, %.1f minutes)\n", title, notes, calibration,
                static_cast<double>(engine.frames) / kRate / 60.0);
    Print("engine, onsets in the audio", Stats(engineErrors, 0, engineErrors.size()));
    Print("engine, dispatch (exact)", Stats(dispatch, 0, dispatch.size()));
    Print("fluidsynth -F, onsets in the audio", Stats(cliErrors, 0, cliErrors.size()));
    // Above 318 notes the first and last minute lie well apart. The run of 200 notes skips this
    // part, and the hour-long run prints it.
    if (notes > static_cast<int>(3 * perMinute)) {
        Print("engine, first minute", Stats(engineErrors, 0, perMinute));
        Print("engine, last minute", Stats(engineErrors, engineErrors.size() - perMinute, engineErrors.size()));
        Print("fluidsynth -F, first minute", Stats(cliErrors, 0, perMinute));
        Print("fluidsynth -F, last minute", Stats(cliErrors, cliErrors.size() - perMinute, cliErrors.size()));
    }
    if (cli.size() != engine.onsets.size())
        std::printf("  (onsets found: engine %zu, fluidsynth %zu)\n", engine.onsets.size(), cli.size());
}

} // namespace

int main(int argc, char** argv)
{
    std::string soundFont = FindSoundFont();
    int minutes = 60;
    std::string keep;
    // Options come in pairs of name and value. A last name without a value is ignored, and so is a
    // pair with an unknown name.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--soundfont"))
            soundFont = argv[i + 1];
        else if (!std::strcmp(argv[i], "--minutes"))
            minutes = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--keep"))
            keep = argv[i + 1];
    }
    if (soundFont.empty()) {
        std::fprintf(stderr, "No General MIDI SoundFont found; pass --soundfont FILE\n");
        return 1;
    }
    // mkdtemp replaces the X's in place, so it needs a writable string of its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "soundeng-timing-XXXXXX").string();
    const std::string folder = keep.empty() ? std::string(mkdtemp(pattern.data())) : keep;
    std::filesystem::create_directories(folder);
    std::printf("SoundFont %s, %d Hz, no reverb or chorus on either side\n\n", soundFont.c_str(), kRate);

    const std::string composition = folder + "/composition.mid";
    if (!WriteComposition(composition)) {
        std::fprintf(stderr, "cannot write %s\n", composition.c_str());
        return 1;
    }
    // Taken in turns, best of five each: other work on the machine slows either side at random.
    double engineSeconds = 1e9;
    double cliSeconds = 1e9;
    std::int64_t frames = 0;
    for (int round = 0; round < 5; ++round) {
        const EngineRun engine = RenderWithEngine(soundFont, composition, folder + "/engine.wav");
        engineSeconds = std::min(engineSeconds, engine.seconds);
        frames = engine.frames;
        const auto cliStart = std::chrono::steady_clock::now();
        const int status = RunProgram(CliArguments(soundFont, composition, folder + "/cli.wav", false));
        if (status != 0) {
            std::printf("fluidsynth -F did not run (status %d): install the fluidsynth package\n", status);
            return 1;
        }
        // This time includes starting the process and loading the SoundFont.
        cliSeconds = std::min(cliSeconds, Seconds(std::chrono::steady_clock::now() - cliStart));
    }
    std::printf("Render speed, 3 tracks, 2 minutes (%.1f s of audio), to WAV, SoundFont loading included, best of 5\n",
                static_cast<double>(frames) / kRate);
    std::printf("  engine            %.3f s  (%.0fx real time)\n", engineSeconds,
                static_cast<double>(frames) / kRate / engineSeconds);
    std::printf("  fluidsynth -F     %.3f s\n  ratio (fluidsynth time / engine time) %.2f\n\n", cliSeconds,
                cliSeconds / engineSeconds);

    CompareOnsets("Onset error, frames (positive: late)", soundFont, folder, 200);
    std::printf("\n");
    if (minutes > 0) {
        // For 60 minutes this gives 6,385 strokes. A `minutes` of 0, which atoi also returns for
        // text that is no number, skips the drift run.
        const int notes = static_cast<int>(minutes * 60.0 / (kOnsetSpacing / 768.0 * kOnsetTempo * 1e-6));
        CompareOnsets("Drift", soundFont, folder, notes);
    }
    // A folder given with --keep stays, with the MIDI files and both WAV files in it.
    if (keep.empty())
        std::filesystem::remove_all(folder);
    return 0;
}
