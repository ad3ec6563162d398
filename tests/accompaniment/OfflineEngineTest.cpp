// The player on the real engine with its offline clock: the test renders, the player polls as its
// timer would, and the counters, tempo steps and the alignment of the three channels are checked.

#include "SangatTestSupport.h"

#include <gtest/gtest.h>

#include "accompaniment/core/MusicManagerEngine.h"
#include "accompaniment/core/SangatDoc.h"
#include "soundeng/EngineCore.h"
#include "soundeng/SoundEngine.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TestInstruments.h"

using namespace sangattest;
using PlayState = PlayerTransport::PlayState;

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kPollFrames = 2205; // the view's 50 ms timer

class RecordingTap final : public EventTap {
public:
    struct NoteOn {
        std::int64_t blockSample;
        double idealSample;
        int channel;
    };
    void OnChannelMessage(std::int64_t blockSample, double idealSample, int channel, std::uint8_t status,
                          std::uint8_t, std::uint8_t data2) override
    {
        if ((status & 0xF0) == 0x90 && data2 > 0)
            noteOns.push_back({blockSample, idealSample, channel});
    }
    // The note-ons sent on an audio path (a block of 16 synthesizer channels).
    std::vector<NoteOn> OnBlock(int block) const
    {
        std::vector<NoteOn> result;
        for (const NoteOn& note : noteOns)
            if (note.channel / 16 == block)
                result.push_back(note);
        return result;
    }
    std::vector<NoteOn> noteOns;
};

class OfflineEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallTestInstruments());
        EngineSettings settings = OfflineSettings(folder.Folder("samples"));
        settings.sampleRate = kSampleRate;
        engine = MusicManagerEngine::Start(settings);
        ASSERT_TRUE(engine);
        engine->Manager().Engine()->Core().SetTap(&tap);
        transport = std::make_unique<PlayerTransport>(doc, *engine, folder.Path(), listener);
        listener.transport = transport.get();
    }
    void TearDown() override
    {
        if (engine)
            engine->Manager().Engine()->Core().SetTap(nullptr);
    }

    void Choose(int index, const std::string& name)
    {
        doc.Channel(index).Settings().m_filePath = folder.File(name);
        ASSERT_EQ(doc.Channel(index).LoadComposition(), 1);
    }

    // Renders `frames` frames, polling every 50 ms and running the tempo steps the poll posted, as
    // the view's event loop does.
    void Play(std::int64_t frames)
    {
        std::vector<float> left(kPollFrames);
        std::vector<float> right(kPollFrames);
        for (std::int64_t done = 0; done < frames; done += kPollFrames) {
            engine->Manager().Engine()->RenderOffline(left.data(), right.data(), kPollFrames);
            const int posted = listener.postedSteps;
            transport->PollNotifications();
            for (int step = posted; step < listener.postedSteps; ++step)
                transport->StepTempo();
        }
    }

    TestFolder folder;
    RecordingMessageSink messages;
    CSangatDoc doc{"/nowhere/"};
    RecordingTap tap;
    RecordingTransportListener listener;
    std::unique_ptr<MusicManagerEngine> engine;
    std::unique_ptr<PlayerTransport> transport;
};

} // namespace

TEST_F(OfflineEngineTest, StopAfterFortyCyclesWithTempoStepsEveryTwenty)
{
    std::vector<NoteSpec> beats;
    for (int beat = 0; beat < 4; ++beat)
        beats.push_back({beat * 768, 400, 60});
    WriteSimpleComposition(folder.File("melody.vlc"), Info(600.0f), 12, 0, beats);
    WriteTaal(folder.File("theka.tal"), "Keherwa", 4);
    Choose(0, "melody.vlc");
    Choose(1, "theka.tal");
    doc.Channel(2).Settings().m_enabled = 0;
    doc.Settings().m_tempo = 600.0f;
    doc.Settings().m_stepInterval = 20;
    doc.Settings().m_stopAfter = 40;
    transport->StartPlayback();
    ASSERT_EQ(transport->State(), PlayState::Playing);

    // 41 bars of 4 beats at 600 to 620 beats per minute take about 16 seconds.
    const auto frames = static_cast<std::int64_t>(45 * 4 * 0.1 * kSampleRate);
    Play(frames);
    EXPECT_EQ(transport->State(), PlayState::Stopped);
    EXPECT_EQ(listener.stepsPostedAtBar, (std::vector<int>{21, 41}));
    EXPECT_EQ(doc.Settings().m_tempo, 620.0f);
    // The panel showed the first beat of the 41st bar with 40 cycles completed, then the stop reset it.
    ASSERT_GE(listener.panel.size(), 2u);
    EXPECT_EQ(listener.panel[listener.panel.size() - 2], std::pair(1, 40));
    EXPECT_EQ(listener.panel.back(), std::pair(0, 0));
    // Every beat of the 40 bars was counted once: 1..4 in turn.
    for (std::size_t i = 0; i + 2 < listener.panel.size(); ++i) {
        EXPECT_EQ(listener.panel[i].first, static_cast<int>(i % 4) + 1) << i;
        EXPECT_EQ(listener.panel[i].second, static_cast<int>(i / 4)) << i;
    }

    // The first tempo step made the beats shorter by 600 / 610 from the 21st bar on (notes 1 and 2
    // of a bar are a plain beat apart; the one on the first beat sounds a few ticks late).
    const auto melody = tap.OnBlock(0);
    ASSERT_GT(melody.size(), 90u);
    const double before = melody[42].idealSample - melody[41].idealSample;
    const double after = melody[86].idealSample - melody[85].idealSample;
    EXPECT_NEAR(before, 0.1 * kSampleRate, 1e-6);
    EXPECT_NEAR(after, 0.1 * kSampleRate * 600.0 / 610.0, 1e-3); // the factor is a float
}

TEST_F(OfflineEngineTest, ThreeChannelsStayOnTheSamAfterAHundredCycles)
{
    WriteSimpleComposition(folder.File("melody.vlc"), Info(120.0f, 16), 12, 0, {{0, 768, 60}});
    WriteTaal(folder.File("Tritaal.tal"), "Tritaal", 16);
    WriteSimpleComposition(folder.File("drone.vlc"), Info(120.0f, 16), 11, 0, {{0, 768, 48}});
    Choose(0, "melody.vlc");
    Choose(1, "Tritaal.tal");
    Choose(2, "drone.vlc");
    // Fast, so that a hundred cycles render quickly; the tanpura keeps the same tempo of its own.
    doc.Settings().m_tempo = 1000.0f;
    doc.Channel(2).Settings().m_tempo = 1000.0;
    doc.Settings().m_stepInterval = 0;
    transport->StartPlayback();
    ASSERT_EQ(transport->State(), PlayState::Playing);

    const double beatFrames = 60.0 * kSampleRate / 1000.0;
    const int cycles = 100;
    Play(static_cast<std::int64_t>((cycles * 16 + 2) * beatFrames));
    EXPECT_EQ(transport->State(), PlayState::Playing);
    EXPECT_EQ(listener.panel.back().second, cycles);

    const auto melody = tap.OnBlock(0);
    const auto percussion = tap.OnBlock(1);
    const auto tanpura = tap.OnBlock(3 + 2); // the second performance's third path
    ASSERT_GE(melody.size(), static_cast<std::size_t>(cycles + 1));
    ASSERT_GE(tanpura.size(), static_cast<std::size_t>(cycles + 1));
    ASSERT_GE(percussion.size(), static_cast<std::size_t>(cycles * 16 + 1));
    for (int cycle = 0; cycle <= cycles; ++cycle) {
        const auto& sam = percussion[static_cast<std::size_t>(cycle * 16)];
        // The note on the sam sounds 3 ticks in, after the track's bank and program events.
        EXPECT_NEAR(sam.idealSample, (cycle * 16 + 3.0 / 768) * beatFrames, 1.0) << cycle;
        EXPECT_NEAR(melody[static_cast<std::size_t>(cycle)].idealSample, sam.idealSample, 1.0) << cycle;
        EXPECT_NEAR(tanpura[static_cast<std::size_t>(cycle)].idealSample, sam.idealSample, 1.0) << cycle;
        EXPECT_EQ(melody[static_cast<std::size_t>(cycle)].blockSample, sam.blockSample) << cycle;
        EXPECT_EQ(tanpura[static_cast<std::size_t>(cycle)].blockSample, sam.blockSample) << cycle;
    }
    transport->StopPlayback();
}

TEST_F(OfflineEngineTest, WindingStaysInsideTheLoopTheEngineReportsPositionsIn)
{
    CVLFileInfo info = Info(120.0f);
    info.m_loopStart = 3072;
    info.m_loopEnd = 9216; // two cycles after a first one played once
    WriteSimpleComposition(folder.File("melody.vlc"), info, 12, 0, {{0, 9216, 60}});
    Choose(0, "melody.vlc");
    doc.Channel(1).Settings().m_enabled = 0;
    doc.Channel(2).Settings().m_enabled = 0;
    transport->StartPlayback();
    // Eleven and a half beats at 120 beats per minute: near the loop's end, at tick 8832.
    Play(static_cast<std::int64_t>(11.5 * 0.5 * kSampleRate));
    transport->PausePlayback();
    const int paused = transport->PausedPosition(0);
    EXPECT_NEAR(paused, 8832, 160);
    transport->Wind(PlayerTransport::kWindTicks);
    EXPECT_EQ(transport->State(), PlayState::Playing);
    transport->PausePlayback();
    // Forward past the loop's end comes back in at its start, not before it.
    EXPECT_EQ(transport->PausedPosition(0), paused + 1536 - 6144);
    EXPECT_GE(transport->PausedPosition(0), 3072);
    // Back past the loop's start goes round to its end.
    transport->Wind(-2 * PlayerTransport::kWindTicks);
    transport->PausePlayback();
    EXPECT_EQ(transport->PausedPosition(0), paused - 1536);
}
