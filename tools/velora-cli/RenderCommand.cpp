// velora-cli render: writes every audible track to a temporary MIDI file as the composer does (muted
// tracks skipped, nothing after the first solo track, tanpura tracks on performance 1 at the tanpura
// tempo, the others on performance 0 at the main tempo), plays them on an offline engine and writes
// what it renders, the last notes' release included.

#include "RenderCommand.h"

#include "Commands.h"
#include "SuiteFile.h"

#include "soundeng/AudioFileWriter.h"
#include "soundeng/VLAudio.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The synthesizer's default pitch-bend range is 2 semitones either way.
constexpr int kBendSpan = 4;
// Loop points closer than this loop the whole composition, as in the composer.
constexpr int kMinimumLoopLength = 48;
// The loop in RunRender checks for the end once per chunk, so the sound file's length is a
// multiple of 4096 frames, about 93 ms at 44100 Hz.
constexpr int kChunkFrames = 4096;
// The release of the last notes is rendered until silence, but no longer than this.
constexpr double kMaximumTailSeconds = 10.0;

// A private folder (mode 0700) for the temporary MIDI files, removed with everything in it.
class PrivateFolder {
public:
    PrivateFolder()
    {
        std::error_code error;
        // mkdtemp replaces the six X's in place, so it needs a writable string. On failure m_path
        // stays empty, which is how RunRender learns that there is no folder.
        std::string pattern = (std::filesystem::temp_directory_path(error) / "velora-render-XXXXXX").string();
        if (!error && mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~PrivateFolder()
    {
        // The error_code overload keeps remove_all from throwing a filesystem error out of the
        // destructor.
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }
    // A copy would remove the same folder a second time, possibly while the other owner still uses
    // it.
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

struct SegmentPlan {
    std::vector<MIDI_SEGMENT> ordinary;
    std::vector<MIDI_SEGMENT> tanpura;
};

// Writes the audible tracks; false after a message when a file cannot be written.
bool WriteSegments(const Composition& composition, const std::string& folder, SegmentPlan& plan)
{
    const CVLFileInfo& info = composition.info;
    // An m_loopEnd of 0 means no loop points and is passed on as it is. Points at 480 and 520 are
    // 40 apart, less than 48, so both become 0 in every segment.
    const bool tooClose = info.m_loopEnd != 0 && info.m_loopEnd - info.m_loopStart < kMinimumLoopLength;
    // Counts only the tracks written, across both lists, so file names never clash and muted
    // tracks leave no gap in the numbers.
    int ordinal = 0;
    for (const auto& track : composition.tracks) {
        if (track->m_mute)
            continue;
        MIDI_SEGMENT segment;
        segment.path = folder + "/~velora" + std::to_string(ordinal) + ".tmp";
        segment.instrumentID = track->m_instrument;
        segment.loopBegin = tooClose ? 0 : info.m_loopStart;
        segment.loopEnd = tooClose ? 0 : info.m_loopEnd;
        segment.ordinal = ordinal;
        segment.volume = track->m_volume;
        if (!track->SaveAsMidi(segment.path, info, kBendSpan))
            return false;
        (track->m_mode == kModeTanpura ? plan.tanpura : plan.ordinary).push_back(segment);
        ++ordinal;
        // The solo track itself and the unmuted tracks before it stay in the plan. A muted solo
        // track has already been skipped above and does not end the loop.
        if (track->m_solo)
            break;
    }
    return true;
}

// Frames the playback lasts, for the progress bar: the primary segment of each performance, its
// loop section played `loops` times.
double ExpectedFrames(CVLPerformance& performance, float bpm, int loops, int rate)
{
    // Without a primary segment the estimate is 0, so the other performance decides the length; if
    // both give 0 the bar is never drawn.
    const CMusicSegment* primary = performance.GetPrimaryTrack()->GetMusicSegment();
    if (!primary)
        return 0.0;
    // A loop end that is not past the loop begin means no loop section: the whole segment, from 0
    // to its default loop end, is repeated instead.
    const double begin = primary->LoopEnd() > primary->LoopBegin() ? primary->LoopBegin() : 0.0;
    const double end = primary->LoopEnd() > primary->LoopBegin() ? primary->LoopEnd() : primary->Data().DefaultLoopEnd();
    // The first pass is already in the length, so only the further passes are added. With a length
    // of 1920, a loop from 480 to 960 and 3 loops this is 1920 + 2 * 480 = 2880 ticks.
    const double ticks = std::max(primary->Data().Length(), end) + (loops - 1) * (end - begin);
    // One beat at 120 bpm and 44100 Hz comes to 60 * 44100 / 120 = 22050 frames.
    return ticks * 60.0 * rate / (static_cast<double>(bpm) * kTicksPerBeat);
}

class ProgressBar {
public:
    ProgressBar(bool wanted, double expected) : m_shown(wanted && isatty(fileno(stderr))), m_expected(expected) {}
    void Update(double frames)
    {
        if (!m_shown || m_expected <= 0.0)
            return;
        // The release tail is not part of the estimate, so the frames can pass it; the cap keeps
        // the bar at 100.
        const int percent = static_cast<int>(std::min(100.0, 100.0 * frames / m_expected));
        // Redraws only when the whole percentage changes, not for every chunk.
        if (percent == m_percent)
            return;
        m_percent = percent;
        // Rounds down to 40 cells: 50% fills 20 and 99% fills 39, so the bar is full only at 100%.
        const int filled = percent * 40 / 100;
        std::fprintf(stderr, "\rRendering [%s%s] %3d%%", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     std::string(static_cast<std::size_t>(40 - filled), ' ').c_str(), percent);
        std::fflush(stderr);
    }
    void Finish()
    {
        // The bar leaves the cursor on its own line; the newline is due only if something was
        // drawn.
        if (m_shown && m_percent >= 0)
            std::fprintf(stderr, "\n");
    }

private:
    bool m_shown;
    double m_expected;
    // Below any real percentage, so that 0% is drawn too and Finish can tell whether a bar was
    // shown.
    int m_percent = -1;
};

} // namespace

int RunRender(const RenderOptions& options)
{
    // Checked here as well as by the option parser, since the code below relies on it: a rate of 0
    // would be a divisor, and 0 loops would wrap to a huge unsigned repeat count.
    if (options.rate < 8000 || options.rate > 192000 || options.loops < 1) {
        std::fprintf(stderr, "The rate must lie between 8000 and 192000 and --loops be 1 or more\n");
        return kExitUsage;
    }
    if (!AudioFileWriter::IsSupportedName(options.output)) {
        std::fprintf(stderr, "%s: the sound file must end in .wav, .flac or .ogg\n", options.output.c_str());
        return kExitUsage;
    }
    const auto composition = LoadCompositionOrReport(options.input);
    if (!composition)
        return kExitFileError;

    // Declared before the engine, and so destroyed after it: the MIDI files stay in place for as
    // long as the engine exists.
    PrivateFolder folder;
    if (folder.Path().empty()) {
        std::fprintf(stderr, "No temporary folder can be made for the MIDI files\n");
        return kExitFileError;
    }
    SegmentPlan plan;
    if (!WriteSegments(*composition, folder.Path(), plan))
        return kExitFileError;
    if (plan.ordinary.empty() && plan.tanpura.empty()) {
        std::fprintf(stderr, "%s: every track is muted, there is nothing to render\n", options.input.c_str());
        return kExitFileError;
    }

    EngineSettings settings;
    settings.output = "offline";
    settings.sampleRate = options.rate;
    CVLAudio audio(options.reverb ? 1 : 0, settings);
    CVLPerformance& main = *audio.GetPerformance(kMainPerformance);
    CVLPerformance& tanpura = *audio.GetPerformance(kTanpuraPerformance);
    if (main.LoadSegments(plan.ordinary.data(), static_cast<int>(plan.ordinary.size())) != 0 ||
        tanpura.LoadSegments(plan.tanpura.data(), static_cast<int>(plan.tanpura.size())) != 0) {
        std::fprintf(stderr, "The temporary MIDI files cannot be read back\n");
        return kExitFileError;
    }
    const CVLFileInfo& info = composition->info;
    main.SetTempo(info.m_tempo);
    tanpura.SetTempo(info.m_tanpuraTempo);
    // PlayRepeating takes the extra passes, not the total: 1 loop gives 0 repeats, 3 loops give 2.
    const auto repeats = static_cast<std::uint32_t>(options.loops - 1);
    if (main.NumSegments() > 0)
        main.PlayRepeating(0, repeats);
    if (tanpura.NumSegments() > 0)
        tanpura.PlayRepeating(0, repeats);

    std::string error;
    // The writer is made only now, so a composition that fails to load or has nothing audible
    // returns before the output is touched.
    auto writer = AudioFileWriter::Create(options.output, options.rate, &error);
    if (!writer) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kExitFileError;
    }
    // Both performances sound at the same time, so the longer one sets the expected length.
    ProgressBar progress(options.progress, std::max(ExpectedFrames(main, info.m_tempo, options.loops, options.rate),
                                                    ExpectedFrames(tanpura, info.m_tanpuraTempo, options.loops, options.rate)));
    std::vector<float> left(kChunkFrames);
    std::vector<float> right(kChunkFrames);
    double frames = 0.0;
    double tail = 0.0;
    bool ok = true;
    while (ok && tail < kMaximumTailSeconds * options.rate) {
        // Read before the chunk is rendered, so the chunk in which playback stops does not count
        // towards the tail. At 44100 Hz the limit is 441000 frames, which allows at most 108 tail
        // chunks.
        const bool playing = main.IsPlaying() || tanpura.IsPlaying();
        // Active voices alone do not keep the loop going for ever: notes that never fall silent
        // are cut off by the tail limit.
        if (!playing && audio.Engine().Core().ActiveVoices() == 0)
            break;
        audio.Render(left.data(), right.data(), kChunkFrames);
        ok = writer->Write(left.data(), right.data(), kChunkFrames);
        frames += kChunkFrames;
        if (!playing)
            tail += kChunkFrames;
        progress.Update(frames);
    }
    progress.Finish();
    // Close comes first in the test so that it runs even after a failed write.
    if (!writer->Close() || !ok) {
        std::fprintf(stderr, "%s could not be written completely\n", options.output.c_str());
        return kExitFileError;
    }
    const int seconds = static_cast<int>(frames / options.rate);
    std::fprintf(stderr, "Wrote %s: %d:%02d at %d Hz\n", options.output.c_str(), seconds / 60, seconds % 60,
                 options.rate);
    return kExitOk;
}
