// Playback as the programs rely on it: notifications, positions, the end of a segment, stopping
// without hanging notes, track volume, a damaged segment file and a missing sample set.

#include "EngineTestSupport.h"

#include "tests/support/RecordingMessageSink.h"
#include "soundeng/VLAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

using namespace enginetest;

namespace {

// Runs whole songs through the engine on the offline clock and judges it by the notifications it
// queues, the positions it reports and the messages a tap records. A test writes a song to a
// temporary folder, loads it as a segment, plays it and renders. Time moves only with rendered
// frames, so a stop or a volume change is followed by another short render before its effect is
// checked. The last two tests stand outside the fixture because they build an engine whose sample
// set is missing or damaged.
class PlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp here, so m_audio stays null; gtest then leaves out the
        // test body, and the tests can use the pointer without a check.
        if (FindGeneralMidiSoundFont().empty())
            GTEST_SKIP() << "no General MIDI SoundFont installed";
        m_audio = std::make_unique<CVLAudio>(0, OfflineSettings());
        m_audio->Engine().Core().SetTap(&m_tap);
    }

    CVLPerformance& Main() { return *m_audio->GetPerformance(kMainPerformance); }

    std::string Write(const std::string& name, const TestSong& song)
    {
        const std::string path = m_folder.File(name);
        WriteTestSong(path, song);
        return path;
    }

    // Takes one notification at a time until GetNotification returns false, which empties the
    // queue. A second call yields just what was posted since the first.
    std::vector<EngineNotification> Notifications()
    {
        std::vector<EngineNotification> result;
        EngineNotification notification;
        while (Main().GetNotification(notification))
            result.push_back(notification);
        return result;
    }

    // Renders until no voice sounds; the frames it took, or -1 after `limit` frames.
    std::int64_t RenderUntilSilent(std::int64_t limit)
    {
        // The voices are checked before each slice, so a synthesizer that is already silent gives
        // 0 and other results are multiples of 512. With a limit of 132300 the last check comes at
        // 132096 frames.
        for (std::int64_t done = 0; done <= limit; done += 512) {
            if (m_audio->Engine().Core().ActiveVoices() == 0)
                return done;
            RenderFrames(*m_audio, 512);
        }
        return -1;
    }

    // Members are destroyed in reverse order: the engine goes first, while the tap it points to
    // still exists.
    TempFolder m_folder;
    RecordingTap m_tap;
    std::unique_ptr<CVLAudio> m_audio;
};

// Each note lasts 700 of the 768 ticks in a beat, so it is off before the next begins. The last
// one ends at 3840 + 700 = 4540, and the segment's length is that rounded up to the measure, 4608.
TestSong Waltz()
{
    TestSong song; // two measures of 3/4: 4608 ticks
    song.numerator = 3;
    for (std::uint32_t beat = 0; beat < 6; ++beat)
        song.notes.push_back({beat * 768, 700, static_cast<std::uint8_t>(60 + beat)});
    return song;
}

} // namespace

TEST_F(PlaybackTest, LoopingReportsStartBeatsLoopsAndAbort)
{
    MIDI_SEGMENT segment;
    segment.path = Write("waltz.mid", Waltz());
    ASSERT_EQ(Main().LoadSegments(&segment, 1), 0);
    Main().AddNotificationType(kNotifyMeasureAndBeat);
    Main().SetTempo(120.0f);
    Main().Play(1, 0);
    // Two and a half passes are 11520 ticks. At 120 beats per minute, 1536 ticks a second, they
    // take 7.5 s or 330750 frames, so the stop falls halfway through the third pass.
    RenderFrames(*m_audio, static_cast<std::int64_t>(ExpectedSample(0, 4608 * 2.5, 0, 120)));
    Main().Stop();
    RenderFrames(*m_audio, 64);

    const std::vector<EngineNotification> notes = Notifications();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front().type, NotificationType::SegmentStart);
    EXPECT_EQ(notes.back().type, NotificationType::SegmentAbort);
    std::vector<int> beats;
    int loops = 0;
    std::int64_t firstMusicTime = notes.front().musicTime;
    for (const EngineNotification& n : notes) {
        if (n.type == NotificationType::MeasureAndBeat) {
            beats.push_back(n.beat);
            EXPECT_EQ(n.segmentTick % 768, 0);
            EXPECT_EQ(n.measure, n.segmentTick / 2304);
        }
        if (n.type == NotificationType::SegmentLoop) {
            ++loops;
            // Music time runs on across the wrap while the segment tick returns to 0: the second
            // loop is reported 9216 ticks after the start.
            EXPECT_EQ(n.musicTime - firstMusicTime, 4608 * loops);
            EXPECT_EQ(n.segmentTick, 0);
        }
        EXPECT_EQ(n.segmentId, Main().GetPrimaryTrack()->GetMusicSegment()->Id());
    }
    EXPECT_EQ(loops, 2);
    // Two full passes give six beats each and the half pass three, 15 in all. The beat due at tick
    // 11520 is not among them, because the stop comes first.
    const std::vector<int> expected = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    EXPECT_EQ(beats, expected);
}

TEST_F(PlaybackTest, APlayWithoutLoopEndsAtTheSegmentEnd)
{
    MIDI_SEGMENT segment;
    segment.path = Write("waltz.mid", Waltz());
    Main().LoadSegments(&segment, 1);
    Main().SetTempo(240.0f);
    Main().Play(0, 3000);
    EXPECT_TRUE(m_audio->IsPlaying());
    // The remaining 1608 ticks last 0.523 s at 240 beats per minute, about 23083 frames; two more
    // blocks carry the render past the end.
    RenderFrames(*m_audio, static_cast<std::int64_t>(ExpectedSample(0, 4608 - 3000, 0, 240)) + 128);
    EXPECT_FALSE(m_audio->IsPlaying());
    EXPECT_EQ(Main().GetTime(), 4608);
    const std::vector<EngineNotification> notes = Notifications();
    // Start and end alone: beats are reported only after AddNotificationType asks for them, which
    // this test does not do.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1].type, NotificationType::SegmentEnd);
    EXPECT_EQ(notes[1].musicTime - notes[0].musicTime, 4608 - 3000);
}

TEST_F(PlaybackTest, StopLeavesNoNoteSoundingAndTouchesOnlyItsOwnChannels)
{
    TestSong song;
    // Four channels with six keys each start 24 long notes together, enough for the check on more
    // than 20 voices below.
    for (std::uint8_t channel = 0; channel < 4; ++channel)
        for (std::uint8_t key = 0; key < 6; ++key)
            song.notes.push_back({0, 20000, static_cast<std::uint8_t>(48 + key * 5), 100, channel});
    MIDI_SEGMENT segment;
    segment.path = Write("long.mid", song);
    Main().LoadSegments(&segment, 1);
    CVLPerformance& live = *m_audio->GetPerformance(kLivePerformance);
    live.DownloadInstrument(0, 5);
    live.SendMidiMessage(5, 0x90, 70, 90); // an auditioned note on the live performance
    Main().Play(0, 0);
    RenderFrames(*m_audio, 20000);
    EXPECT_GT(m_audio->Engine().Core().ActiveVoices(), 20);
    // From here the tap holds only what the stop itself sends.
    m_tap.messages.clear();
    m_audio->StopAll();
    RenderFrames(*m_audio, 64);
    for (const TappedMessage& message : m_tap.messages)
        EXPECT_LT(message.channel, 16) << "a message on another performance's channel";
    // StopAll has left the auditioned note alone, so it needs its own note-off before silence can
    // be expected.
    live.SendMidiMessage(5, 0x80, 70, 0);
    EXPECT_GE(RenderUntilSilent(3 * 44100), 0);
}

TEST_F(PlaybackTest, TrackVolumeActsAtOnceThroughTheExpressionController)
{
    TestSong song;
    song.notes.push_back({0, 768 * 8, 60});
    MIDI_SEGMENT segment;
    segment.path = Write("one.mid", song);
    segment.ordinal = 3;
    segment.volume = 127;
    Main().LoadSegments(&segment, 1);
    Main().Play(0, 0);
    RenderFrames(*m_audio, 4096);
    // Drops the messages sent when playback started, so a controller found below can only come
    // from SetTrackVolume.
    m_tap.messages.clear();
    m_audio->SetTrackVolume(3, 64);
    RenderFrames(*m_audio, 64);
    auto expression = std::find_if(m_tap.messages.begin(), m_tap.messages.end(),
                                   [](const TappedMessage& m) { return (m.status & 0xF0) == 0xB0 && m.data1 == 11; });
    ASSERT_NE(expression, m_tap.messages.end());
    EXPECT_EQ(expression->data2, 64); // the volume curve of channel volume, carried by expression
    m_tap.messages.clear();
    m_audio->SetTrackVolume(2, 10); // no segment with that number
    RenderFrames(*m_audio, 64);
    EXPECT_TRUE(m_tap.messages.empty());
}

TEST_F(PlaybackTest, ADamagedSegmentFileFailsOnlyThatSegment)
{
    const std::string damaged = m_folder.File("damaged.mid");
    std::ofstream(damaged) << "MThd\x00\x00\x00\x06 garbage";
    MIDI_SEGMENT segments[3];
    segments[0].path = Write("a.mid", Waltz());
    segments[1].path = damaged;
    segments[2].path = m_folder.File("missing.mid");
    // Two of the three files cannot be loaded and the result is -2, yet the good segment stays
    // loaded and playable.
    EXPECT_EQ(Main().LoadSegments(segments, 3), -2);
    EXPECT_EQ(Main().NumSegments(), 1);
    Main().Play(0, 0);
    RenderFrames(*m_audio, 44100);
    // At 120 beats per minute the beats fall on frames 0, 22050 and 44100. The third goes to the
    // block at 44096, which is still inside the 44160 frames rendered.
    EXPECT_EQ(m_tap.NoteOns().size(), 3u);
}

TEST(MissingSampleSetTest, AMissingSampleSetShowsAMessageAndTheInstrumentIsSilent)
{
    // The sink has to exist before the engine, whose constructor already reports the missing
    // sample set.
    RecordingMessageSink sink;
    EngineSettings settings = OfflineSettings();
    settings.instruments.fallbackSoundFonts.clear(); // neither the suite's sample set nor a General MIDI one
    CVLAudio audio(0, settings);
    ASSERT_EQ(sink.Messages().size(), 1u); // the default instrument every channel starts with
    EXPECT_NE(sink.Messages()[0].text.find("silent"), std::string::npos);
    CVLPerformance& live = *audio.GetPerformance(kLivePerformance);
    EXPECT_LT(live.DownloadInstrument(20, 0), 0);
    EXPECT_EQ(sink.Messages().size(), 1u); // told once per sample set
    live.SendMidiMessage(0, 0x90, 60, 127);
    std::vector<float> left(8192);
    std::vector<float> right(8192);
    audio.Render(left.data(), right.data(), 8192);
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](float sample) { return sample == 0.0f; }));
}

TEST(MissingSampleSetTest, ADamagedSampleSetFallsBackToGeneralMidiWithAMessage)
{
    if (FindGeneralMidiSoundFont().empty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    TempFolder folder;
    // The file begins with the RIFF tag but has no valid content after it, so the set is found and
    // then fails to load.
    std::ofstream(folder.File("Velora Indian Instruments.sf2")) << "RIFF....sfbk damaged";
    RecordingMessageSink sink;
    CVLAudio audio(0, OfflineSettings(folder.Path()));
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_NE(sink.Messages()[0].text.find("damaged"), std::string::npos);
    CVLPerformance& live = *audio.GetPerformance(kLivePerformance);
    // Unlike with no sample set at all, the download succeeds here, because the General MIDI set
    // supplies the instrument.
    EXPECT_EQ(live.DownloadInstrument(12, 0), 0);
    live.SendMidiMessage(0, 0x90, 60, 127);
    std::vector<float> left(8192);
    std::vector<float> right(8192);
    audio.Render(left.data(), right.data(), 8192);
    EXPECT_TRUE(std::any_of(left.begin(), left.end(), [](float sample) { return sample != 0.0f; }));
}
