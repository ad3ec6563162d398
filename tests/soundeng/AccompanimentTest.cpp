// The player's engine: segments from files on audio paths, secondary segments aligned with the
// primary one, endless repeats, the segment's own tempo scaled by the master tempo, pause by seek
// and start point, path and master volume, beat notifications.

#include "EngineTestSupport.h"

#include "soundeng/MusicManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace enginetest;

namespace {

// The tempo the files carry: 666666 microseconds per quarter note.
constexpr double kFileBpm = 60e6 / 666666.0;
constexpr std::uint32_t kAligned = kSegmentSecondary | kSegmentAlign | kSegmentValidStartBeat | kSegmentSegmentEnd;

class AccompanimentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (FindGeneralMidiSoundFont().empty())
            GTEST_SKIP() << "no General MIDI SoundFont installed";
        m_manager = std::make_unique<CMusicManager>(OfflineSettings());
        ASSERT_EQ(m_manager->Initialize(nullptr, 0, 0, nullptr), 0);
        m_manager->Engine()->Core().SetTap(&m_tap);
        for (CVLPerformance* performance : {m_manager->GetPerformance(), m_manager->GetPerformance2()})
            for (int i = 0; i < 3; ++i)
                m_paths.push_back(performance->CreateStandardAudioPath());
        EXPECT_EQ(m_manager->GetPerformance()->CreateStandardAudioPath(), nullptr);
        m_manager->GetPerformance()->AddNotificationType(kNotifySegment | kNotifyMeasureAndBeat);
    }

    // A composition at 90 beats per minute: `measures` measures of 4 beats, a note on every beat.
    std::unique_ptr<CMusicSegment> Composition(const std::string& name, int measures, std::uint8_t key)
    {
        TestSong song;
        song.microsecondsPerQuarter = 666666;
        for (int beat = 0; beat < measures * 4; ++beat)
            song.notes.push_back({static_cast<std::uint32_t>(beat) * 768, 400, key});
        const std::string path = m_folder.File(name);
        WriteTestSong(path, song);
        std::unique_ptr<CMusicSegment> segment;
        EXPECT_EQ(m_manager->CreateSegmentFromFile(segment, path, 0, 1, 0), 0);
        EXPECT_EQ(segment->Download(m_manager->GetPerformance()), 0);
        EXPECT_EQ(segment->SetRepeats(kRepeatForever), 0);
        return segment;
    }

    std::vector<TappedMessage> NoteOnsOf(std::uint8_t key) const
    {
        std::vector<TappedMessage> result;
        for (const TappedMessage& message : m_tap.NoteOns())
            if (message.data1 == key)
                result.push_back(message);
        return result;
    }

    void Render(std::int64_t frames) { RenderFrames(*this, frames); }

public:
    void Render(float* left, float* right, int frames) { m_manager->Engine()->RenderOffline(left, right, frames); }

protected:
    TempFolder m_folder;
    RecordingTap m_tap;
    std::unique_ptr<CMusicManager> m_manager;
    std::vector<CAudioPath*> m_paths;
};

} // namespace

TEST_F(AccompanimentTest, SecondarySegmentsPlayAlignedAtTheMasterTempo)
{
    auto melody = Composition("melody.mid", 2, 60);
    auto drums = Composition("drums.mid", 1, 40);
    CVLPerformance& first = *m_manager->GetPerformance();
    ASSERT_EQ(first.SetMasterTempo(1.5f), 0); // 90 beats per minute become 135
    ASSERT_EQ(melody->Play(0, m_paths[0]), 0);
    Render(640); // the second one comes a few blocks later, as a program's next call may
    ASSERT_EQ(drums->Play(kAligned, m_paths[1]), 0);
    Render(44100 * 8);

    const std::vector<TappedMessage> melodyNotes = NoteOnsOf(60);
    const std::vector<TappedMessage> drumNotes = NoteOnsOf(40);
    ASSERT_GE(melodyNotes.size(), 16u);
    ASSERT_GE(drumNotes.size(), 16u);
    const double beatFrames = 60.0 * 44100.0 / (kFileBpm * 1.5);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(melodyNotes[i].idealSample, static_cast<double>(i) * beatFrames, 1e-6) << i;
        // The drums' loop is one measure: they repeat and stay on the same beats.
        if (i > 0) {
            EXPECT_NEAR(drumNotes[i].idealSample, melodyNotes[i].idealSample, 1e-6) << i;
        }
        EXPECT_EQ(drumNotes[i].channel, 16); // its own audio path
    }
    // Its first note was due before it arrived: it sounds in the block it arrived in.
    EXPECT_EQ(drumNotes[0].blockSample, 640);

    // Beats of the primary segment: four to a measure, measures counted on across its loops.
    std::vector<int> beats;
    int loops = 0;
    EngineNotification notification;
    while (first.GetNotification(notification)) {
        if (notification.segmentId != melody->Id())
            continue;
        if (notification.type == NotificationType::MeasureAndBeat)
            beats.push_back(notification.beat);
        if (notification.type == NotificationType::SegmentLoop)
            ++loops;
    }
    ASSERT_GE(beats.size(), 16u);
    for (std::size_t i = 0; i < beats.size(); ++i)
        EXPECT_EQ(beats[i], static_cast<int>(i % 4));
    EXPECT_EQ(loops, static_cast<int>((beats.size() - 1) / 8));
}

TEST_F(AccompanimentTest, PauseBySeekAndStartPointResumesWhereItWas)
{
    auto melody = Composition("melody.mid", 2, 60);
    auto drums = Composition("drums.mid", 1, 40);
    melody->Play(0, m_paths[0]);
    drums->Play(kAligned, m_paths[1]);
    Render(100000); // 100000 frames at 90 beats per minute: 3.4 beats
    int melodyAt = -1;
    int drumsAt = -1;
    ASSERT_EQ(melody->GetSegmentState()->GetSeek(&melodyAt), 0);
    ASSERT_EQ(drums->GetSegmentState()->GetSeek(&drumsAt), 0);
    EXPECT_NEAR(melodyAt, 100032 * 768 * 1.5 / 44100, 1.0);
    EXPECT_EQ(melodyAt, drumsAt);
    melody->Stop();
    drums->Stop();
    Render(20000);
    EXPECT_FALSE(melody->IsPlaying());
    // Winding forward two beats, as the player does, then resuming.
    melodyAt = (melodyAt + 1536) % 6144;
    drumsAt = (drumsAt + 1536) % 3072;
    m_tap.messages.clear();
    ASSERT_EQ(melody->SetStartPoint(melodyAt), 0);
    ASSERT_EQ(drums->SetStartPoint(drumsAt), 0);
    const auto resumedAt = static_cast<double>(m_manager->Engine()->Core().FramesRendered());
    melody->Play(0, m_paths[0]);
    drums->Play(kAligned, m_paths[1]);
    Render(44100);
    const std::vector<TappedMessage> melodyNotes = NoteOnsOf(60);
    const std::vector<TappedMessage> drumNotes = NoteOnsOf(40);
    ASSERT_FALSE(melodyNotes.empty());
    ASSERT_FALSE(drumNotes.empty());
    const double nextBeat = (melodyAt / 768 + 1) * 768.0;
    EXPECT_NEAR(melodyNotes[0].idealSample, ExpectedSample(resumedAt, nextBeat, melodyAt, kFileBpm), 1e-6);
    EXPECT_NEAR(drumNotes[0].idealSample, melodyNotes[0].idealSample, 1e-6);
}

TEST_F(AccompanimentTest, PathAndMasterVolumeSetTheExpressionOfTheirChannels)
{
    auto melody = Composition("melody.mid", 1, 60);
    melody->Play(0, m_paths[0]);
    Render(640);
    auto expressionOf = [this](int channel) {
        int value = -1;
        for (const TappedMessage& message : m_tap.messages)
            if (message.channel == channel && (message.status & 0xF0) == 0xB0 && message.data1 == 11)
                value = message.data2;
        return value;
    };
    m_paths[0]->SetVolume(-1200);      // -12 dB
    m_paths[4]->SetVolume(-9600);      // silent, on the second performance
    Render(64);
    EXPECT_EQ(expressionOf(0), 64);    // 127 * 10^(-12/40)
    EXPECT_EQ(expressionOf(15), 64);
    EXPECT_EQ(expressionOf(16), -1);   // another path: untouched
    EXPECT_EQ(expressionOf(3 * 16 + 16), 0);
    m_manager->GetPerformance()->SetMasterVolume(-1200);
    Render(64);
    EXPECT_EQ(expressionOf(0), 32);    // -24 dB together
    EXPECT_EQ(expressionOf(16), 64);
    m_manager->GetPerformance()->SetMasterVolume(6300); // above full stays full
    Render(64);
    EXPECT_EQ(expressionOf(16), 127);
}

TEST_F(AccompanimentTest, TheSecondPerformanceKeepsItsOwnTempoAndStopAllStopsBoth)
{
    auto melody = Composition("melody.mid", 1, 60);
    auto tanpura = Composition("tanpura.mid", 1, 48);
    CVLPerformance& second = *m_manager->GetPerformance2();
    second.SetMasterTempo(0.5f);
    melody->Play(0, m_paths[0]);
    tanpura->Play(0, m_paths[3]);
    Render(44100 * 4);
    const std::vector<TappedMessage> tanpuraNotes = NoteOnsOf(48);
    ASSERT_GE(tanpuraNotes.size(), 2u);
    EXPECT_NEAR(tanpuraNotes[1].idealSample - tanpuraNotes[0].idealSample, 60.0 * 44100.0 / (kFileBpm * 0.5), 1e-6);
    EXPECT_EQ(tanpuraNotes[0].channel, 3 * 16);
    m_manager->StopAll();
    Render(64);
    EXPECT_FALSE(melody->IsPlaying());
    EXPECT_FALSE(tanpura->IsPlaying());
    EXPECT_FALSE(m_manager->GetPerformance()->IsPlaying());
    EXPECT_FALSE(second.IsPlaying());
    std::unique_ptr<CMusicSegment> missing;
    EXPECT_LT(m_manager->CreateSegmentFromFile(missing, m_folder.File("none.mid")), 0);
    EXPECT_FALSE(missing);
}
