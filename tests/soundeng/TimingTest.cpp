// Where the engine puts events in time: on the nearest 64-frame boundary of their exact time, with
// nothing accumulating over loops, tempo changes, pauses and restarts.

#include "EngineTestSupport.h"

#include "soundeng/VLAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace enginetest;

namespace {

class TimingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_audio = std::make_unique<CVLAudio>(0, OfflineSettings());
        m_audio->Engine().Core().SetTap(&m_tap);
    }

    CVLPerformance& Main() { return *m_audio->GetPerformance(kMainPerformance); }

    void Load(const TestSong& song, int loopBegin = 0, int loopEnd = 0)
    {
        const std::string path = m_folder.File("song.mid");
        WriteTestSong(path, song);
        MIDI_SEGMENT segment;
        segment.path = path;
        segment.loopBegin = loopBegin;
        segment.loopEnd = loopEnd;
        ASSERT_EQ(Main().LoadSegments(&segment, 1), 0);
    }

    void Render(std::int64_t frames) { RenderFrames(*m_audio, frames); }

    // Every note-on lies on the block boundary nearest to its exact time.
    static void ExpectOnNearestBoundary(const std::vector<TappedMessage>& notes)
    {
        for (const TappedMessage& note : notes) {
            const double error = static_cast<double>(note.blockSample) - note.idealSample;
            EXPECT_LE(std::abs(error), 32.0) << "at " << note.idealSample;
            EXPECT_EQ(note.blockSample % kFramesPerBlock, 0);
            EXPECT_LT(note.idealSample, static_cast<double>(note.blockSample) + 32.0);
            EXPECT_GE(note.idealSample, static_cast<double>(note.blockSample) - 32.0);
        }
    }

    TempFolder m_folder;
    RecordingTap m_tap;
    std::unique_ptr<CVLAudio> m_audio;
};

TestSong EvenNotes(int count, std::uint32_t spacing, std::uint32_t offset = 0)
{
    TestSong song;
    for (int i = 0; i < count; ++i)
        song.notes.push_back({offset + static_cast<std::uint32_t>(i) * spacing, spacing / 2,
                              static_cast<std::uint8_t>(60 + i % 12)});
    return song;
}

} // namespace

TEST_F(TimingTest, EveryNoteStartsOnTheNearestBlockOfItsExactTime)
{
    for (const double bpm : {120.0, 97.3, 61.7, 233.0}) {
        m_tap.messages.clear();
        Load(EvenNotes(60, 337, 11)); // odd spacing: the exact times fall everywhere inside blocks
        ASSERT_EQ(Main().SetTempo(static_cast<float>(bpm)), 0);
        ASSERT_EQ(Main().Play(0, 0), 0);
        const double origin = static_cast<double>(m_audio->Engine().Core().FramesRendered());
        Render(static_cast<std::int64_t>(ExpectedSample(0, 60 * 337 + 400, 0, static_cast<float>(bpm))));
        Main().Stop();
        Render(4096);

        const std::vector<TappedMessage> notes = m_tap.NoteOns();
        ASSERT_EQ(notes.size(), 60u) << bpm;
        double sum = 0.0;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const double tick = 11.0 + 337.0 * static_cast<double>(i);
            EXPECT_NEAR(notes[i].idealSample, ExpectedSample(origin, tick, 0, static_cast<float>(bpm)), 1e-6);
            sum += static_cast<double>(notes[i].blockSample) - notes[i].idealSample;
        }
        ExpectOnNearestBoundary(notes);
        EXPECT_LT(std::abs(sum / static_cast<double>(notes.size())), 8.0) << bpm;
    }
}

TEST_F(TimingTest, LoopingDoesNotDriftAndReleasesNotesAtTheWrap)
{
    // A note that still sounds at the loop end, and notes at odd ticks, looped 100 times at an odd tempo.
    TestSong song = EvenNotes(7, 411, 5);
    song.notes.push_back({2900, 1000, 72});
    Load(song, 0, 3072);
    Main().SetTempo(173.9f);
    ASSERT_EQ(Main().Play(1, 0), 0);
    const double loopFrames = ExpectedSample(0, 3072, 0, 173.9f);
    Render(static_cast<std::int64_t>(loopFrames * 100.5));

    const std::vector<TappedMessage> notes = m_tap.NoteOns();
    ASSERT_EQ(notes.size(), 8u * 100u + 4u); // half of the last pass: the notes before tick 1536
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const std::size_t pass = i / 8;
        const std::size_t index = i % 8;
        const double tick = index < 7 ? 5.0 + 411.0 * static_cast<double>(index) : 2900.0;
        EXPECT_NEAR(notes[i].idealSample, static_cast<double>(pass) * loopFrames + ExpectedSample(0, tick, 0, 173.9f), 1e-5)
            << "pass " << pass;
    }
    ExpectOnNearestBoundary(notes);

    // The note across the loop end is released at the wrap, before the next pass begins.
    int sounding = 0;
    for (const TappedMessage& message : m_tap.messages) {
        if (message.channel != 0 || message.data1 != 72)
            continue;
        if (message.IsNoteOn())
            ++sounding;
        else if (message.IsNoteOff())
            sounding = 0;
        EXPECT_LE(sounding, 1);
    }
    EXPECT_GE(Main().GetTime(), 0);
    EXPECT_LT(Main().GetTime(), 3072);
}

TEST_F(TimingTest, TempoChangeMidNoteAppliesFromTheNextBlock)
{
    TestSong song;
    song.notes.push_back({0, 1536, 60});
    song.notes.push_back({1536, 768, 62});
    Load(song);
    Main().SetTempo(120.0f);
    Main().Play(0, 0);
    Render(10000); // 10000 frames at 120 bpm: 10000 * 768 * 2 / 44100 ticks into the first note
    const double ticksAtChange = 10048.0 * 768.0 * 2.0 / 44100.0; // the change takes effect at block 10048
    Main().SetTempo(60.0f);
    Render(120000);

    const std::vector<TappedMessage> notes = m_tap.NoteOns();
    ASSERT_EQ(notes.size(), 2u);
    const double expected = ExpectedSample(10048.0, 1536, ticksAtChange, 60.0);
    EXPECT_NEAR(notes[1].idealSample, expected, 1e-6);
    ExpectOnNearestBoundary(notes);
}

TEST_F(TimingTest, PauseHoldsThePositionAndResumeGoesOnExactly)
{
    Load(EvenNotes(8, 768));
    Main().SetTempo(120.0f);
    Main().Play(0, 0);
    Render(30000);
    m_audio->PauseAll();
    EXPECT_FALSE(m_audio->IsPlaying());
    Render(64);
    const int held = Main().GetTime();
    EXPECT_NEAR(held, 30016 * 768.0 * 2 / 44100, 1.0);
    Render(50000);
    EXPECT_EQ(Main().GetTime(), held);
    m_audio->ResumeAll();
    EXPECT_TRUE(m_audio->IsPlaying());
    Render(200000);

    // Every note after the pause comes exactly the paused time later (taken at block boundaries).
    const std::vector<TappedMessage> notes = m_tap.NoteOns();
    ASSERT_EQ(notes.size(), 8u);
    // Pause is taken at block 30016, resume at block 80064: the first blocks rendered after the calls.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double plain = ExpectedSample(0, 768.0 * static_cast<double>(i), 0, 120.0);
        const double expected = plain < 30016.0 ? plain : plain + (80064.0 - 30016.0);
        EXPECT_NEAR(notes[i].idealSample, expected, 1e-6) << i;
    }
    ExpectOnNearestBoundary(notes);
}

TEST_F(TimingTest, PlayFromAPositionReplaysTheProgramAndStartsThere)
{
    TestSong song = EvenNotes(8, 768);
    song.program = 13;
    Load(song);
    Main().SetTempo(120.0f);
    Main().Play(0, 2000);
    EXPECT_EQ(Main().GetTime(), 2000);
    EXPECT_TRUE(m_audio->IsPlaying());
    Render(44100);

    ASSERT_FALSE(m_tap.messages.empty());
    EXPECT_EQ(m_tap.messages.front().status & 0xF0, 0xC0); // chased program change first
    EXPECT_EQ(m_tap.messages.front().data1, 13);
    const std::vector<TappedMessage> notes = m_tap.NoteOns();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front().data1, 60 + 3); // the first note at or after tick 2000 is the fourth
    EXPECT_NEAR(notes.front().idealSample, ExpectedSample(0, 2304, 2000, 120.0), 1e-6);
    EXPECT_NEAR(Main().GetTime(), 2000 + 44160 * 768.0 * 2 / 44100, 1.0);
}
