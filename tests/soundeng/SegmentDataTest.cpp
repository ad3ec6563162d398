// Segments as the sequencer sees them: engine ticks from any division, event order, meter, length.

#include "EngineTestSupport.h"

#include "scorekit/midi/SmfReader.h"
#include "soundeng/SegmentData.h"

#include <gtest/gtest.h>

using namespace enginetest;

// Checks the data the sequencer plays from, without an engine or any sound. Some tests write a
// song file and read it back through SegmentData::FromFile, others build SegmentData directly from
// events and meters. Both ways lead to the same form: events sorted by time at 768 ticks per
// quarter note, and a length rounded up to a whole measure.
TEST(SegmentDataTest, TicksOfAnyDivisionBecomeExactEngineTicks)
{
    TempFolder folder;
    for (const int division : {96, 480, 768, 1000}) {
        TestSong song;
        song.division = division;
        song.notes.push_back({static_cast<std::uint32_t>(division) * 3 / 2, static_cast<std::uint32_t>(division), 64});
        const std::string path = folder.File("d" + std::to_string(division) + ".mid");
        WriteTestSong(path, song);
        const auto data = SegmentData::FromFile(path);
        ASSERT_TRUE(data) << division;
        std::vector<double> noteTicks;
        // Program changes are channel messages too and are left out, so that just the note-on and
        // the note-off remain.
        for (const SequencedEvent& event : data->Events())
            if (event.kind == EventKind::Channel && (event.status & 0xF0) != 0xC0)
                noteTicks.push_back(event.tick);
        ASSERT_EQ(noteTicks.size(), 2u);
        EXPECT_DOUBLE_EQ(noteTicks[0], 1152.0) << division; // one and a half beats
        EXPECT_DOUBLE_EQ(noteTicks[1], 1920.0) << division;
        EXPECT_DOUBLE_EQ(data->Length(), 3072.0); // rounded up to the whole 4/4 measure
    }
}

TEST(SegmentDataTest, StateChangesComeBeforeNoteOffsBeforeNoteOnsAtEqualTimes)
{
    // The events are listed out of order on purpose: the constructor has to sort them by tick, and
    // at tick 768 by kind. If a note-off came after a note-on of the same key, it would cut off
    // the new note.
    std::vector<SequencedEvent> events = {
        {768, 0, EventKind::Channel, 0x90, 62, 100},
        {768, 0, EventKind::Channel, 0x80, 60, 0},
        {768, 0, EventKind::Channel, 0xE0, 0, 64},
        {0, 0, EventKind::Channel, 0x90, 60, 100},
    };
    SegmentData data(events, {}, 0.0, std::nullopt);
    const auto sorted = data.Events();
    EXPECT_EQ(sorted[0].status, 0x90);
    EXPECT_EQ(sorted[1].status, 0xE0);
    EXPECT_EQ(sorted[2].status, 0x80);
    EXPECT_EQ(sorted[3].status, 0x90);
    ASSERT_EQ(data.StateEvents().size(), 1u);
    EXPECT_EQ(data.ChannelsUsed(), 1);
}

TEST(SegmentDataTest, BeatsFollowTheMeterAndItsChanges)
{
    // 3/4 for two measures, then 6/8 (beats of an eighth note).
    SegmentData data({}, {{0, 3, 2}, {4608, 6, 3}}, 6000.0, std::nullopt);
    // With false a beat exactly at the given tick counts, with true the search begins after it.
    // That is why 0 gives 0 here, while 1536 gives 2304 below.
    const BeatPosition first = data.NextBeat(0, false);
    EXPECT_EQ(first.tick, 0);
    EXPECT_EQ(first.beat, 0);
    const BeatPosition third = data.NextBeat(800, false);
    EXPECT_EQ(third.tick, 1536);
    EXPECT_EQ(third.beat, 2);
    EXPECT_EQ(third.measure, 0);
    const BeatPosition secondMeasure = data.NextBeat(1536, true);
    EXPECT_EQ(secondMeasure.tick, 2304);
    EXPECT_EQ(secondMeasure.measure, 1);
    EXPECT_EQ(secondMeasure.beat, 0);
    // The last 3/4 beat starts at 3840, so the next one after 3900 is the first of the new meter.
    // The measure count runs on through the change: 4608 / 2304 = 2.
    const BeatPosition change = data.NextBeat(3900, false);
    EXPECT_EQ(change.tick, 4608);
    EXPECT_EQ(change.measure, 2);
    EXPECT_EQ(change.beat, 0);
    const BeatPosition eighth = data.NextBeat(4608, true);
    EXPECT_EQ(eighth.tick, 4608 + 384);
    EXPECT_EQ(eighth.beat, 1);
    EXPECT_DOUBLE_EQ(data.Length(), 4608.0 + 6 * 384.0); // 6000 rounded up to the end of the 6/8 measure
}

TEST(SegmentDataTest, TheEndMarkerIsTheDefaultLoopEnd)
{
    TempFolder folder;
    TestSong song;
    song.notes.push_back({0, 5000});
    // The marker lies inside the note, which ends at 5000. The loop end follows the marker, while
    // the length follows the note and is rounded up to two 4/4 measures, 6144.
    song.endMarker = 4608;
    const std::string path = folder.File("eot.mid");
    WriteTestSong(path, song);
    const auto data = SegmentData::FromFile(path);
    ASSERT_TRUE(data);
    EXPECT_DOUBLE_EQ(data->DefaultLoopEnd(), 4608.0);
    EXPECT_DOUBLE_EQ(data->Length(), 6144.0);
}

TEST(SegmentDataTest, TempoMapAndDamagedFiles)
{
    TempFolder folder;
    TestSong song;
    song.notes.push_back({0, 100});
    song.tempoChanges.push_back({1536, 250000});
    const std::string path = folder.File("tempo.mid");
    WriteTestSong(path, song);
    const auto data = SegmentData::FromFile(path);
    ASSERT_TRUE(data);
    // Tempo is in microseconds per quarter note. Before the first change 500000 applies, 120 beats
    // per minute, and a change already counts at its own tick.
    EXPECT_EQ(data->TempoAt(0), 500000u);
    EXPECT_EQ(data->TempoAt(1535), 500000u);
    EXPECT_EQ(data->TempoAt(1536), 250000u);

    const std::string damaged = folder.File("damaged.mid");
    FILE* file = std::fopen(damaged.c_str(), "wb");
    std::fputs("MThd this is not a MIDI file", file);
    std::fclose(file);
    std::string error;
    // A failed load gives an empty result, with the reason in the optional second argument.
    EXPECT_FALSE(SegmentData::FromFile(damaged, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SegmentData::FromFile(folder.File("missing.mid")));
}
