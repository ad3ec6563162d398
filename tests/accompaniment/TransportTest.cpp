// Playing an accompaniment against a fake engine: what preparation writes and creates, how the
// channels start, pause, wind and resume, which notifications count, tempo steps and volumes.

#include "SangatTestSupport.h"

#include <gtest/gtest.h>

#include "accompaniment/core/SangatDoc.h"
#include "accompaniment/core/VolumeScale.h"
#include "scorekit/midi/SmfReader.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TestInstruments.h"

using namespace sangattest;
using PlayState = PlayerTransport::PlayState;
using StartAs = PlayerEngine::StartAs;

namespace {

// Three channels are loaded from files written into a temporary folder: a melody, a taal for the
// percussion and a tanpura drone. A test changes the document's settings, drives the transport,
// then reads back what the fake engine and the listener recorded. Positions and notifications are
// put into the engine by the tests themselves, so the bars counted do not depend on real time.
class TransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallTestInstruments());
        // Times are in ticks, 768 to a beat and 3,072 to a four-beat bar, so the two melody notes
        // open the first and the second bar.
        WriteSimpleComposition(folder.File("melody.vlc"), Info(90.0f), 12, 0, {{0, 768, 60}, {3072, 768, 64}});
        WriteTaal(folder.File("theka.tal"), "Keherwa", 8);
        WriteSimpleComposition(folder.File("drone.vlc"), Info(60.0f), 11, 0, {{0, 6144, 48}});
        Choose(0, "melody.vlc");
        Choose(1, "theka.tal");
        Choose(2, "drone.vlc");
    }

    // The path has to be set before loading, which reads it from the channel's settings. A failed
    // assertion leaves only this helper, so SetUp would go on to its next line, but GoogleTest
    // then skips the test body.
    void Choose(int index, const std::string& name)
    {
        doc.Channel(index).Settings().m_filePath = folder.File(name);
        ASSERT_EQ(doc.Channel(index).LoadComposition(), 1);
    }

    TestFolder folder;
    RecordingMessageSink messages;
    CSangatDoc doc{"/nowhere/"};
    FakePlayerEngine engine;
    RecordingTransportListener listener;
    // Declared last, so it is built after the document, engine and listener it is given and
    // destroyed before them.
    PlayerTransport transport{doc, engine, folder.Path(), listener};
};

} // namespace

TEST_F(TransportTest, PreparationWritesTheKeyShiftedFileAndSkipsIdleChannels)
{
    doc.Settings().m_key = 2; // D over compositions in C#: one semitone up
    ASSERT_EQ(transport.PrepareChannel(0), 0);
    EXPECT_EQ(engine.Slot(0).path, folder.File("~sangat0.tmp"));
    EXPECT_FALSE(engine.Slot(0).secondPerformance);
    EXPECT_EQ(engine.Slot(0).instruments, std::vector<instrumentID>{12});
    std::string error;
    const auto song = ReadSmfFile(folder.File("~sangat0.tmp"), &error);
    ASSERT_TRUE(song) << error;
    std::vector<int> keys;
    // Masking with 0xF0 drops the channel number, so note-ons are gathered from any track and
    // channel. The written keys 60 and 64 must come out as 61 and 65.
    for (const auto& track : song->tracks)
        for (const MidiEvent& event : track.events)
            if ((event.status & 0xF0) == 0x90)
                keys.push_back(event.data1);
    EXPECT_EQ(keys, (std::vector<int>{61, 65}));
    ASSERT_FALSE(song->tempos.empty());
    // 60,000,000 microseconds over 90 beats is 666,666.67, cut to a whole number.
    EXPECT_EQ(song->tempos[0].microsecondsPerQuarter, 666666u); // the melody's 90 beats per minute
    EXPECT_FALSE(song->eotMarkerTime);                           // no loop end, no marker

    ASSERT_EQ(transport.PrepareChannel(2), 0);
    EXPECT_TRUE(engine.Slot(2).secondPerformance);

    // A prepared channel that is then disabled keeps its old segment; preparing it succeeds.
    doc.Channel(0).Settings().m_enabled = 0;
    // Forgets the segments made above, so that the check for an empty list covers just the two
    // idle channels.
    engine.created.clear();
    EXPECT_EQ(transport.PrepareChannel(0), 0);
    doc.Channel(1).Settings().m_filePath.clear();
    // An empty path makes a channel idle just as disabling does. Both return 0, so a 0 from
    // preparation does not prove that a new segment was made.
    EXPECT_EQ(transport.PrepareChannel(1), 0);
    EXPECT_TRUE(engine.created.empty());
    EXPECT_TRUE(engine.HasSegment(0));

    // Preparing again replaces the segment and collects what the old one left.
    doc.Channel(0).Settings().m_enabled = 1;
    ASSERT_EQ(transport.PrepareChannel(0), 0);
    // One entry and one collection in the whole test: neither the first preparations nor the idle
    // ones may release anything.
    EXPECT_EQ(engine.destroyed, std::vector<int>{0});
    EXPECT_EQ(engine.garbageCollections, 1);
}

TEST_F(TransportTest, StartPlaysThePercussionAlignedToTheMelodyAndTheTanpuraOnItsOwn)
{
    doc.Settings().m_tempo = 135.0f;
    doc.Channel(1).Settings().m_volume = 0;
    doc.Channel(2).Settings().m_tempo = 30.0;
    transport.StartPlayback();
    ASSERT_EQ(transport.State(), PlayState::Playing);
    EXPECT_TRUE(listener.timerRunning);
    // Comparing the whole vector also proves that the slot was started exactly once.
    EXPECT_EQ(engine.Slot(0).starts, std::vector{StartAs::Primary});
    EXPECT_EQ(engine.Slot(1).starts, std::vector{StartAs::AlignedSecondary});
    EXPECT_EQ(engine.Slot(2).starts, std::vector{StartAs::Primary});
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(engine.Slot(slot).repeatForever) << slot;
    EXPECT_EQ(transport.ReferenceSlot(), 0);
    EXPECT_EQ(transport.BaseTempo1(), 90.0f);
    EXPECT_EQ(transport.BaseTempo2(), 60.0f);
    EXPECT_FLOAT_EQ(engine.masterTempo[0], 1.5f); // 135 over the melody's 90
    EXPECT_FLOAT_EQ(engine.masterTempo[1], 0.5f); // the tanpura's 30 over its composition's 60
    // The first index is the performance and the second the channel. An untouched channel plays at
    // full volume, which is 0, while the percussion's volume of 0 becomes -9600.
    EXPECT_EQ(engine.pathVolumes[0][0], 0);
    EXPECT_EQ(engine.pathVolumes[0][1], -9600);
    EXPECT_EQ(engine.pathVolumes[1][2], 0);
    // Eight beats of 768 ticks make 6,144.
    EXPECT_EQ(engine.Slot(1).loopPoints, std::pair(0, 6144)); // the taal's cycle
}

TEST_F(TransportTest, TwoTanpuraChannelsShareTheSecondPerformance)
{
    doc.Channel(1).Settings().m_kind = kModeTanpura;
    WriteSimpleComposition(folder.File("drone80.vlc"), Info(80.0f), 11, 0, {{0, 6144, 48}});
    Choose(1, "drone80.vlc");
    doc.Channel(1).Settings().m_tempo = 40.0;
    doc.Channel(2).Settings().m_tempo = 160.0;
    transport.StartPlayback();
    EXPECT_EQ(engine.Slot(1).starts, std::vector{StartAs::Primary});
    EXPECT_EQ(engine.Slot(2).starts, std::vector{StartAs::AlignedSecondary});
    EXPECT_TRUE(engine.Slot(1).secondPerformance);
    EXPECT_EQ(transport.BaseTempo2(), 80.0f); // the first of them started
    // Both tanpuras are measured against the 80 of the channel started first. Against the second
    // drone's own 60, the ratio would have been about 2.67.
    EXPECT_FLOAT_EQ(engine.masterTempo[1], 2.0f); // the last applied before its start: 160 / 80
    transport.ApplyChannelTempo(1);
    // Channel 1 asks for 40, and 40 / 80 gives 0.5, replacing what channel 2 had set.
    EXPECT_FLOAT_EQ(engine.masterTempo[1], 0.5f); // either one's tempo sets the performance's
    EXPECT_EQ(transport.ReferenceSlot(), 0);
}

TEST_F(TransportTest, AFailedPreparationOrStartLeavesThePlayerStopped)
{
    // With no segment to be had, the start must give up before any channel is played.
    engine.failCreate = true;
    transport.StartPlayback();
    EXPECT_EQ(transport.State(), PlayState::Stopped);
    EXPECT_TRUE(engine.Slot(0).starts.empty());
    EXPECT_FALSE(listener.timerRunning);

    engine.failCreate = false;
    // Here preparation succeeds and the percussion is refused at its start. The melody must not be
    // left sounding alone, so the array of playing flags is expected to be false throughout.
    engine.failPlaySlot = 1;
    transport.StartPlayback();
    EXPECT_EQ(transport.State(), PlayState::Stopped);
    EXPECT_EQ(engine.playing, (std::array<bool, 3>{}));
    EXPECT_FALSE(listener.timerRunning);
    EXPECT_EQ(transport.ReferenceSlot(), -1);
}

TEST_F(TransportTest, OnlyTheReferenceSegmentCountsAndAnUnknownOneEndsTheRound)
{
    doc.Settings().m_stepInterval = 0;
    transport.StartPlayback();
    // Two bars from slot 1 would raise the cycle count if they were taken for the melody's.
    engine.QueueBars(1, 2, 4);   // the percussion: not counted
    engine.QueueBars(0, 1, 4);   // one bar of the melody
    engine.notifications.push_back({PlayerNotification::Kind::SegmentLoop, 0, 0});
    // The -1 belongs to no slot. It is used up itself but ends the polling round, so the two beats
    // queued after it must wait for the next call.
    engine.notifications.push_back({PlayerNotification::Kind::MeasureAndBeat, 0, -1});
    engine.QueueBars(0, 1, 2);
    transport.PollNotifications();
    EXPECT_EQ(transport.ShownBeat(), 4);
    EXPECT_EQ(transport.ShownCycles(), 0);
    EXPECT_EQ(transport.LoopCount(), 1);
    EXPECT_EQ(engine.notifications.size(), 2u); // left for the next round
    transport.PollNotifications();
    EXPECT_EQ(transport.ShownBeat(), 2);
    // The second bar start completes the first cycle; its two beats also move the beat shown from
    // 4 to 2.
    EXPECT_EQ(transport.ShownCycles(), 1);
}

TEST_F(TransportTest, StepIntervalAndStopAfterCountWholeCycles)
{
    doc.Settings().m_stepInterval = 20;
    doc.Settings().m_stopAfter = 40;
    listener.transport = &transport;
    transport.StartPlayback();
    int bars = 0;
    // The limit of 45 bars ends the loop even if the transport never stops, so a fault shows up as
    // a failed check and not as a hang.
    while (bars < 45 && transport.State() == PlayState::Playing) {
        ++bars;
        engine.QueueBars(0, 1, 4);
        transport.PollNotifications();
    }
    EXPECT_EQ(transport.State(), PlayState::Stopped);
    // A cycle is complete only when the next bar begins: 40 cycles need the start of bar 41, and
    // the steps due after 20 and 40 cycles are posted at bars 21 and 41.
    EXPECT_EQ(bars, 41);
    EXPECT_EQ(listener.stepsPostedAtBar, (std::vector<int>{21, 41}));
    // The first beat of the 41st bar showed 40 cycles completed; the stop then reset the panel.
    ASSERT_GE(listener.panel.size(), 2u);
    EXPECT_EQ(listener.panel[listener.panel.size() - 2], std::pair(1, 40));
    EXPECT_EQ(listener.panel.back(), std::pair(0, 0));
    EXPECT_EQ(transport.StepCount(), 2); // kept until the next start
    // Both steps apply, the second to the stopped player.
    transport.StepTempo();
    // Polling only posts the steps, and the tempo changes when StepTempo is called. Two calls take
    // it from 120 through 130 to 140, even though the player has already stopped.
    transport.StepTempo();
    EXPECT_EQ(doc.Settings().m_tempo, 140.0f);
    EXPECT_EQ(listener.steppedTempos, (std::vector<float>{130.0f, 140.0f}));

    // With no step interval the count is the bar starts less one, and stop-after still works.
    doc.Settings().m_stepInterval = 0;
    doc.Settings().m_stopAfter = 3;
    // Drops the first run's entries, so the second from last below belongs to this run.
    listener.panel.clear();
    transport.StartPlayback();
    // Five bars arrive in one round, but playback must stop on the first beat of the fourth, when
    // three cycles are complete. The beats after it must not reach the panel.
    engine.QueueBars(0, 5, 4);
    transport.PollNotifications();
    EXPECT_EQ(transport.State(), PlayState::Stopped);
    EXPECT_EQ(listener.panel[listener.panel.size() - 2], std::pair(1, 3));
    EXPECT_EQ(doc.Settings().m_tempo, 140.0f);
}

TEST_F(TransportTest, TempoStepsStayWithinOneToAThousand)
{
    struct Case {
        float tempo;
        int step;
        float expected;
    };
    // A step that would leave the range is dropped whole and not cut to the limit: 995 + 10 stays
    // at 995, while 990 + 10 lands exactly on 1,000 and is taken. 5 - 10 stays at 5. A tempo of
    // 1,000 also stays put when the step is -10.
    const Case cases[] = {{995.0f, 10, 995.0f}, {1000.0f, -10, 1000.0f}, {990.0f, 10, 1000.0f},
                          {120.0f, -10, 110.0f}, {5.0f, -10, 5.0f},       {120.0f, 0, 120.0f}};
    for (const Case& c : cases) {
        doc.Settings().m_tempo = c.tempo;
        doc.Settings().m_tempoStep = c.step;
        transport.StepTempo();
        EXPECT_EQ(doc.Settings().m_tempo, c.expected) << c.tempo << " + " << c.step;
    }
}

TEST_F(TransportTest, WindingWrapsInsideTheLoopAndResumesThere)
{
    struct Case {
        int position;
        int ticks;
        int expected;
    };
    // The melody's loop is two cycles, 6,144 ticks; the drone's 6,144 too.
    const Case cases[] = {{6000, 1536, 1392}, {500, -1536, 5108}, {0, -1536, 4608}, {4608, 1536, 0}};
    // 6000 + 1536 is 7536, less 6,144 gives 1392; 500 - 1536 is -1036, plus 6,144 gives 5108.
    // Landing exactly on the loop end, as 4608 + 1536 does, counts as its beginning and gives 0.
    for (const Case& c : cases) {
        transport.StartPlayback();
        for (int slot = 0; slot < 3; ++slot)
            engine.Slot(slot).position = c.position;
        transport.Wind(c.ticks);
        EXPECT_EQ(transport.State(), PlayState::Playing);
        // The last start point is the one made by winding; an earlier one may come from
        // StartPlayback.
        EXPECT_EQ(engine.Slot(0).startPoints.back(), c.expected) << c.position << " " << c.ticks;
        EXPECT_EQ(engine.Slot(2).startPoints.back(), c.expected) << c.position << " " << c.ticks;
        // The resumed segments start as they did: the melody primary, the percussion aligned to it.
        EXPECT_EQ(engine.Slot(1).starts.back(), StartAs::AlignedSecondary);
        // Each case has to begin from the stopped state, or the next StartPlayback would meet a
        // running player.
        transport.StopPlayback();
    }
}

TEST_F(TransportTest, PauseKeepsPlayingWhenAPositionCannotBeReadAndWindWorksWhilePaused)
{
    transport.StartPlayback();
    // A pause has to remember where each segment was. If that cannot be read, the button's pause
    // is refused as a whole and no channel falls silent.
    engine.failSeek = true;
    transport.PlayButton();
    EXPECT_EQ(transport.State(), PlayState::Playing);
    EXPECT_EQ(engine.playing, (std::array<bool, 3>{true, true, true}));

    engine.failSeek = false;
    engine.Slot(0).position = 2000;
    transport.PlayButton();
    EXPECT_EQ(transport.State(), PlayState::Paused);
    EXPECT_FALSE(listener.timerRunning);
    EXPECT_EQ(transport.PausedPosition(0), 2000);
    // Winding from a pause adds to the remembered position and resumes at once: 2000 + 1536 is
    // 3536, inside the loop, so nothing wraps.
    transport.Wind(1536);
    EXPECT_EQ(transport.State(), PlayState::Playing);
    EXPECT_EQ(engine.Slot(0).startPoints.back(), 3536);
    // The space bar stops while playing and starts again from stopped.
    transport.PlayStopCommand();
    EXPECT_EQ(transport.State(), PlayState::Stopped);
    transport.PlayStopCommand();
    EXPECT_EQ(transport.State(), PlayState::Playing);
}

TEST_F(TransportTest, TooCloseLoopPointsAreReportedOncePerStart)
{
    CVLFileInfo info = Info();
    // The loop points lie just 40 ticks apart, about a twentieth of a beat. Two channels share
    // this fault, yet one start may give only one message.
    info.m_loopStart = 1000;
    info.m_loopEnd = 1040;
    WriteSimpleComposition(folder.File("close.vlc"), info, 12, 0, {{0, 3072}});
    WriteSimpleComposition(folder.File("close2.vlc"), info, 20, 1, {{0, 3072}});
    Choose(0, "close.vlc");
    Choose(1, "close2.vlc");
    transport.StartPlayback();
    EXPECT_EQ(messages.Ids(), std::vector<int>{42126});
    EXPECT_EQ(messages.Messages()[0].icon, MessageIcon::Information);
}

TEST(VolumeScaleTest, ChannelAndMasterVolumesInHundredthsOfADecibel)
{
    // The values fit a straight line from -9600 at 0 up to 0 at 127. For 64 it gives -63 * 9600 /
    // 127, or -4762.2.
    EXPECT_EQ(ChannelVolumeToHundredths(127), 0);
    EXPECT_EQ(ChannelVolumeToHundredths(0), -9600);
    EXPECT_EQ(ChannelVolumeToHundredths(64), -4762); // truncated toward zero
    // The master scale is 100 for each step away from 64, so it can also boost: (127 - 64) * 100
    // is 6300.
    EXPECT_EQ(MasterVolumeToHundredths(64), 0);
    EXPECT_EQ(MasterVolumeToHundredths(127), 6300);
    EXPECT_EQ(MasterVolumeToHundredths(0), -6400);
}
