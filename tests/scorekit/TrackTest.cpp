/*
 * Exercises a track as the owner of timed parts: the MIDI events it produces, the order and
 * identifiers of its parts, and edits, merges and copies. PartAt builds parts from start and end
 * pairs, and EventsOf turns the counted array from CreateMidiEvents into a vector. Event checks
 * rely on three setup messages coming first, so the first note sits at index 3. Failures are
 * observed through a RecordingMessageSink, which must exist before the call that reports.
 */
#include "ModelTestSupport.h"

#include "scorekit/model/Track.h"
#include "tests/support/RecordingMessageSink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Track : public ModelTest {};

// Notes are given as start and end, while CNote wants a duration, hence the subtraction. The part
// owns the notes, and its start and length follow from them.
std::unique_ptr<CTimedMusPart> PartAt(int id, std::initializer_list<std::pair<int, int>> notes, MidiNote key = 60)
{
    auto part = std::make_unique<CTimedMusPart>(0, static_cast<unsigned>(id), 12);
    for (const auto& [start, end] : notes)
        part->AddNote(new CNote(key, start, end - start, 100));
    return part;
}

// CreateMidiEvents returns an array and reports its size through count; MidiEventArray frees it
// once the events are copied. A failed call gives null and a count of 0, which ends up here as an
// empty vector.
std::vector<MidiEvent> EventsOf(const CTrack& track, int bendSpan = 4)
{
    int count = -1;
    MidiEventArray events(track.CreateMidiEvents(count, bendSpan));
    return {events.get(), events.get() + count};
}

std::vector<int> PartStarts(const CTrack& track)
{
    std::vector<int> starts;
    for (const auto& part : track.m_parts)
        starts.push_back(part->m_startTime);
    return starts;
}

std::vector<int> PartIds(const CTrack& track)
{
    std::vector<int> ids;
    for (const auto& part : track.m_parts)
        ids.push_back(part->m_id);
    return ids;
}

TEST_F(Track, DefaultsAndTheModeInstrumentTie)
{
    CTrack track;
    EXPECT_EQ(track.m_name, "Harmonium");
    EXPECT_EQ(track.m_instrument, 12);
    EXPECT_EQ(track.m_volume, 127);
    EXPECT_TRUE(track.IsEmpty());

    // A change of mode brings in that mode's default instrument: 20 for percussion, 11 for tanpura
    // and 12 for melody.
    track.SetMode(kModePercussion);
    EXPECT_EQ(track.m_instrument, 20);
    track.SetMode(kModeTanpura);
    EXPECT_EQ(track.m_instrument, 11);
    // Writing the field directly skips the link to the mode, which leaves an instrument that a
    // needless reset would overwrite.
    track.m_instrument = 7;
    track.SetMode(kModeTanpura); // same mode: the instrument stays
    EXPECT_EQ(track.m_instrument, 7);
    track.SetMode(kModeMelody);
    EXPECT_EQ(track.m_instrument, 12);
    // The link works in the other direction too: choosing instrument 21 moves the track from
    // melody to percussion. The constructor below derives tanpura mode from instrument 11 in the
    // same way.
    track.SetInstrument(21);
    EXPECT_EQ(track.m_mode, kModePercussion);

    const CTrack tanpura(3, 11, "Drone");
    EXPECT_EQ(tanpura.m_mode, kModeTanpura);
    EXPECT_EQ(tanpura.m_channel, 3);
    EXPECT_EQ(tanpura.m_name, "Drone");
}

TEST_F(Track, EmptyTrackYieldsBankSelectsAndProgramChange)
{
    CTrack track(0, 12, "Harmonium");
    const auto events = EventsOf(track);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].time, 0u);
    EXPECT_EQ(events[0].status, 0xB0);
    // Controllers 0 and 32 are the high and low halves of the bank number. They must precede the
    // program change, because a synthesizer applies the bank when the program arrives; ticks 0, 1
    // and 2 keep that order.
    EXPECT_EQ(events[0].data1, 0);
    EXPECT_EQ(events[0].data2, 5);
    EXPECT_EQ(events[1].time, 1u);
    EXPECT_EQ(events[1].data1, 32);
    EXPECT_EQ(events[1].data2, 3);
    EXPECT_EQ(events[2].time, 2u);
    EXPECT_EQ(events[2].status, 0xC0);
    EXPECT_EQ(events[2].data1, 12);
}

TEST_F(Track, NotesGoOnTheTrackChannelInTimeOrder)
{
    CTrack track(2, 12, "Harmonium");
    track.AddMusPart(PartAt(0, {{0, 768}}));
    auto bent = PartAt(1, {{1536, 1776}}, 64);
    // Switches the bend on and leaves its shape and range at the defaults.
    bent->m_notes[0]->m_hasBend = 1;
    track.AddMusPart(std::move(bent));
    const auto events = EventsOf(track);
    // Three setup messages and two for the plain note make 5, the bent note's on and off add 2,
    // and its bend adds 10.
    ASSERT_EQ(events.size(), 5u + 2u + 10u);
    // The low digit is the track's channel, 2, in each status, setup messages included.
    const std::uint8_t expected[] = {0xB2, 0xB2, 0xC2, 0x92, 0x82, 0x92, 0xE2};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(events[i].status, expected[i]) << i;
    // The note starts at tick 0 in the part but is sent at 3, after the setup messages on ticks 0
    // to 2.
    EXPECT_EQ(events[3].time, 3u);
    for (std::size_t i = 1; i < events.size(); ++i)
        EXPECT_LE(events[i - 1].time, events[i].time);
    EXPECT_EQ(events.back().status, 0x82); // the bent note's end comes after its bend
}

TEST_F(Track, ChannelAbove15DoesNotChangeTheMessageKind)
{
    // Channel 16 does not fit in the four channel bits. Added as it is, it would turn 0xC0 into
    // 0xD0, a channel pressure message; the expected result is channel 0 with the kind intact.
    CTrack track(16, 12, "Harmonium");
    track.AddMusPart(PartAt(0, {{0, 768}}));
    const auto events = EventsOf(track);
    EXPECT_EQ(events[2].status, 0xC0);
    EXPECT_EQ(events[3].status, 0x90);
}

TEST_F(Track, TranspositionOfMelodyAndPercussionNotes)
{
    struct Case {
        int mode;
        int transpose;
        int note;
        int sent;
    };
    // Percussion keys move within blocks of twelve. 66 + 5 = 71 leaves the block 56..67 and comes
    // back as 59; 8 - 30 = -22 needs three octaves added to reach 14. Key 3 lies below the lowest
    // block and stays, while melody and tanpura keys simply shift, with 131 held at 127.
    const Case cases[] = {
        {kModeMelody, 5, 60, 65},      {kModeMelody, 6, 125, 127},    // kept within MIDI keys
        {kModePercussion, 5, 61, 66},  {kModePercussion, 5, 66, 59},  // block 56..67 wraps
        {kModePercussion, 5, 94, 94},  {kModePercussion, -1, 80, 91},  // above 91 stays; 80..91 wraps
        {kModePercussion, -5, 10, 17}, {kModePercussion, -30, 8, 14},  // wraps within 8..19 downward too
        {kModePercussion, 5, 3, 3},    {kModeTanpura, -2, 50, 48},
    };
    for (const Case& c : cases) {
        CTrack track(0, 12, "t");
        // Set directly so that the instrument stays 12; SetMode would replace it.
        track.m_mode = static_cast<BYTE>(c.mode);
        track.m_transpose = c.transpose;
        track.AddMusPart(PartAt(0, {{0, 768}}, static_cast<MidiNote>(c.note)));
        const auto events = EventsOf(track);
        EXPECT_EQ(events[3].data1, c.sent) << "mode " << c.mode << " note " << c.note << " by " << c.transpose;
        // The note-off needs the same key as the note-on, or the note would go on sounding.
        EXPECT_EQ(events[4].data1, c.sent);
    }
}

TEST_F(Track, EventArrayTooLargeShowsOutOfMemory)
{
    // Bends over the whole 32-bit range ask for a quarter of a billion events each.
    RecordingMessageSink sink;
    CTrack track;
    auto part = PartAt(0, {});
    for (int i = 0; i < 8; ++i) {
        auto* note = new CNote(60, 0, 0x7FFFFFFF, 100);
        note->m_hasBend = 1;
        // Written as a subtraction because the literal 0x80000000 has an unsigned type in C++, so
        // negating it would not give the lowest int.
        note->m_bendStartOffset = -0x7FFFFFFF - 1;
        note->m_bendEndOffset = 0x7FFFFFFF;
        part->AddNote(note);
    }
    track.AddMusPart(std::move(part));
    int count = -1;
    EXPECT_EQ(track.CreateMidiEvents(count, 4), nullptr);
    // The count starts at -1, so this shows that the failing call wrote 0 and did not just leave
    // it alone.
    EXPECT_EQ(count, 0);
    ASSERT_EQ(sink.Ids(), std::vector<int>{42055});
    EXPECT_EQ(sink.Messages()[0].text, "Out of memory");
    EXPECT_EQ(sink.Messages()[0].icon, MessageIcon::Stop);
}

TEST_F(Track, PartsStayInStartOrderAndIdentifiersFillGaps)
{
    CTrack track;
    EXPECT_EQ(track.GetNextAvailableMusPartId(), 1);
    auto a = PartAt(0, {{0, 10}});
    auto b = PartAt(1, {{1536, 1600}});
    auto c = PartAt(2, {{768, 800}});
    // The return value is the position the part ended up in. The third part starts at 768 and so
    // goes in at 1, pushing the part at 1536 to the end.
    EXPECT_EQ(track.AddMusPart(std::move(a)), 0);
    EXPECT_EQ(track.AddMusPart(std::move(b)), 1);
    EXPECT_EQ(track.AddMusPart(std::move(c)), 1);
    EXPECT_EQ(PartStarts(track), (std::vector<int>{0, 768, 1536}));
    EXPECT_EQ(track.m_numParts, 3);
    track.AddMusPart(PartAt(4, {{2000, 2100}}));
    // Identifiers 0, 1, 2 and 4 are taken, so the gap at 3 is used before 5. An empty track starts
    // at 1, not 0.
    EXPECT_EQ(track.GetNextAvailableMusPartId(), 3);
    EXPECT_EQ(track.GetDefaultMusPart(), track.m_parts[0].get());
    EXPECT_EQ(track.GetLastEventTime(), 2100);
    EXPECT_EQ(track.GetNumNotes(), 4);
}

TEST_F(Track, InstancesOfAPartAreCountedAndWalked)
{
    CTrack track;
    track.AddMusPart(PartAt(5, {{0, 10}}));
    track.AddMusPart(PartAt(2, {{100, 110}}));
    track.AddMusPart(PartAt(5, {{200, 210}}));
    track.AddMusPart(PartAt(5, {{300, 310}}));
    EXPECT_EQ(track.GetNumMusPartInstances(5), 2);
    EXPECT_EQ(track.GetNumMusPartInstances(2), 1);
    EXPECT_EQ(track.GetNumMusPartInstances(9), 0);
    // The position is the walk's only state: each call moves it past the part it returns, and null
    // ends the loop. Parts with another identifier are stepped over.
    std::size_t position = 0;
    std::vector<int> starts;
    while (CTimedMusPart* part = track.GetNextPart(5, position))
        starts.push_back(part->m_startTime);
    EXPECT_EQ(starts, (std::vector<int>{0, 200, 300}));
}

TEST_F(Track, MergeTrackAddsCopiesUnderNewIdentifiers)
{
    CTrack into;
    into.AddMusPart(PartAt(0, {{0, 100}}));
    into.AddMusPart(PartAt(1, {{200, 300}}));
    CTrack other;
    other.AddMusPart(PartAt(0, {{50, 100}}));
    other.AddMusPart(PartAt(1, {{400, 500}}));
    // Identifiers 0 and 1 are already in use, so the copies become 2 and 3. Their notes and start
    // times move by 1000, for instance 50 to 1050, while the source keeps its own times.
    into.MergeTrack(&other, 1000);
    EXPECT_EQ(PartIds(into), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(into.m_parts[2]->m_notes[0]->m_start, 1050);
    EXPECT_EQ(into.m_parts[2]->m_startTime, 1050);
    EXPECT_EQ(into.m_parts[3]->m_notes[0]->m_start, 1400);
    EXPECT_EQ(other.m_parts[1]->m_notes[0]->m_start, 400);
    EXPECT_EQ(into.m_numParts, 4);

    // The list being read is also the one that grows. Only the four parts present at the start may
    // be copied, or the loop would keep finding its own additions.
    into.MergeTrack(&into, 0); // into itself: each part once
    EXPECT_EQ(into.m_numParts, 8);
}

TEST_F(Track, MergeMusicPartsFoldsEverythingIntoTheFirst)
{
    CTrack track;
    auto first = PartAt(3, {{0, 100}});
    first->m_name = "A";
    auto second = PartAt(4, {{500, 600}});
    second->m_name = "B";
    track.AddMusPart(std::move(first));
    track.AddMusPart(std::move(second));
    track.MergeMusicParts();
    ASSERT_EQ(track.m_numParts, 1);
    const CTimedMusPart& merged = *track.m_parts[0];
    // Names are joined in part order. The merged part does not keep identifier 3 but gets 1.
    EXPECT_EQ(merged.m_name, "A, B");
    EXPECT_EQ(merged.m_id, 1);
    ASSERT_EQ(merged.m_notes.size(), 2u);
    // The moved note must point at its new owner, since the part it came from is gone.
    EXPECT_EQ(merged.m_notes[1]->m_owner, &merged);
    // The length runs from the merged start at 0 to the last end at 600, with the gap between the
    // notes included.
    EXPECT_EQ(merged.m_length, 600);
}

TEST_F(Track, MissingPartsAndNotesAreReported)
{
    RecordingMessageSink sink;
    CTrack track;
    track.AddMusPart(PartAt(0, {{0, 100}}));
    // A part outside the track, holding a note of its own, so both searches have to fail. It lives
    // on the stack, so the track must not try to delete it.
    CTimedMusPart stranger;
    stranger.AddNote(new CNote);
    EXPECT_EQ(track.DeleteMusPart(&stranger), kMusPartNotFound);
    EXPECT_EQ(track.DeleteNote(stranger.m_notes[0].get()), kNoteNotFound);
    ASSERT_EQ(sink.Ids(), (std::vector<int>{42068, 42037}));
    EXPECT_EQ(sink.Messages()[0].text, "Cannot find music part");
    EXPECT_EQ(sink.Messages()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(sink.Messages()[1].text, "Cannot find note");

    // Removing its last note leaves the part in place, so it can still be deleted on the next
    // line. Neither success adds a message, which the final count of 2 confirms.
    EXPECT_EQ(track.DeleteNote(track.m_parts[0]->m_notes[0].get()), kSuccess);
    EXPECT_EQ(track.DeleteMusPart(track.m_parts[0].get()), kSuccess);
    EXPECT_EQ(track.m_numParts, 0);
    EXPECT_EQ(sink.Messages().size(), 2u);
}

TEST_F(Track, AddNoteFindsThePartByIdentifier)
{
    CTrack track;
    track.AddMusPart(PartAt(0, {{0, 100}, {200, 300}}));
    auto* note = new CNote(60, 150, 10, 100);
    // The result is the note's index within the part: a start of 150 falls between 0 and 200.
    EXPECT_EQ(track.AddNote(note, 0), 1);
    EXPECT_EQ(note->m_owner, track.m_parts[0].get());
    // A stack object on purpose: taking ownership of it would end in an invalid delete.
    CNote orphan;
    EXPECT_EQ(track.AddNote(&orphan, 7), 7); // not added, still the caller's
    EXPECT_EQ(track.GetNumNotes(), 3);
}

TEST_F(Track, WholeTrackEditsReachEveryPart)
{
    CTrack track;
    track.AddMusPart(PartAt(0, {{0, 100}}));
    track.AddMusPart(PartAt(1, {{200, 300}}));
    // The edits build on each other, so each expected value includes the earlier ones; here the
    // starts move from 0 and 200 to 100 and 300.
    track.Slide(100);
    EXPECT_EQ(track.m_parts[0]->m_notes[0]->m_start, 100);
    EXPECT_EQ(track.m_parts[1]->m_startTime, 300);
    track.Transpose(-2);
    EXPECT_EQ(track.m_parts[1]->m_notes[0]->m_note, 58);
    // Stretching is measured from each part's own start, which stays put: 300 + (400 - 300) * 2 =
    // 500.
    track.Stretch(2.0f);
    EXPECT_EQ(track.m_parts[1]->m_startTime, 300);
    EXPECT_EQ(track.m_parts[1]->m_notes[0]->m_end, 500);
    track.ChangeVelocity(0.5f);
    EXPECT_EQ(track.m_parts[0]->m_notes[0]->m_velocity, 50);
}

TEST_F(Track, SortOrdersPartsAndTheirNotes)
{
    CTrack track;
    auto late = PartAt(1, {{900, 1000}});
    auto early = PartAt(2, {{100, 2000}});
    // Pushed past AddNote, which would have placed it first.
    early->m_notes.push_back(std::make_unique<CNote>(60, 50, 10, 100)); // out of order on purpose
    track.m_parts.push_back(std::move(late));
    track.m_parts.push_back(std::move(early));
    // The part starting at 900 comes first here because it ends earlier. Notes inside the parts
    // are put in order by the same call.
    track.Sort(kSortByEnd); // ends 1000 and 2000
    EXPECT_EQ(PartIds(track), (std::vector<int>{1, 2}));
    EXPECT_EQ(track.m_parts[1]->m_notes[0]->m_start, 50);
    track.Sort(kSortByStart);
    EXPECT_EQ(PartIds(track), (std::vector<int>{2, 1}));
}

TEST_F(Track, CopyIsDeep)
{
    CTrack source(4, 21, "Pakhawaj");
    source.m_transpose = 3;
    source.AddMusPart(PartAt(0, {{0, 100}}));
    source.AddMusPart(PartAt(6, {{200, 300}}));
    const CTrack copy(source);
    EXPECT_EQ(copy.m_numParts, 2);
    EXPECT_EQ(copy.m_transpose, 3);
    // The copy keeps the identifiers with their gap and does not number the parts afresh.
    EXPECT_EQ(PartIds(copy), (std::vector<int>{0, 6}));
    EXPECT_NE(copy.m_parts[0].get(), source.m_parts[0].get());
    // A note that still pointed at the source's part would be left dangling once the source is
    // destroyed.
    EXPECT_EQ(copy.m_parts[1]->m_notes[0]->m_owner, copy.m_parts[1].get());
}

} // namespace
