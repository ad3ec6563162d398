/*
 * Checks how a part keeps its notes ordered and owned, and how its start and length follow each
 * edit. A part with id 0 is the default part, which starts at tick 0 and measures its length from
 * there; a part with another id starts at its earliest note. Most tests build parts with NamedPart
 * and compare the order of notes through Starts. Both the plain CMusPart and CTimedMusPart are
 * covered, because they stretch about different points.
 */
#include "ModelTestSupport.h"

#include "scorekit/model/TimedMusPart.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives the starts in stored order without sorting, so comparing the result also checks the order.
std::vector<int> Starts(const CMusPart& part)
{
    std::vector<int> starts;
    for (const auto& note : part.m_notes)
        starts.push_back(note->m_start);
    return starts;
}

// The pairs are start and end ticks, turned into the start and length that CNote takes. The part
// owns the notes it is given. Pass id 0 to get the default part.
CTimedMusPart NamedPart(std::initializer_list<std::pair<int, int>> notes, int id = 1)
{
    CTimedMusPart part(0, static_cast<unsigned>(id), 12);
    for (const auto& [start, end] : notes)
        part.AddNote(new CNote(60, start, end - start, 100));
    return part;
}

TEST(MusPart, AddNoteKeepsStartOrderAndPutsEqualStartsFirst)
{
    CTimedMusPart part;
    auto* a = new CNote(60, 20, 10, 100);
    auto* b = new CNote(61, 0, 10, 100);
    auto* c = new CNote(62, 10, 10, 100);
    // AddNote returns the index where the note landed: 20 goes in first, 0 goes ahead of it, and
    // 10 then lands between them at 1.
    EXPECT_EQ(part.AddNote(a), 0);
    EXPECT_EQ(part.AddNote(b), 0);
    EXPECT_EQ(part.AddNote(c), 1);
    EXPECT_EQ(Starts(part), (std::vector<int>{0, 10, 20}));

    auto* same = new CNote(63, 10, 5, 100);
    EXPECT_EQ(part.AddNote(same), 1);
    EXPECT_EQ(part.m_notes[1].get(), same);
    for (const auto& note : part.m_notes)
        EXPECT_EQ(note->m_owner, &part);
}

TEST(MusPart, StartAndLengthFollowTheNotes)
{
    CTimedMusPart named = NamedPart({{480, 960}, {1200, 1500}});
    EXPECT_EQ(named.m_startTime, 480);
    // 1500 - 480 = 1020 for the named part; the default part below counts from 0 and gets 1500.
    EXPECT_EQ(named.m_length, 1020);
    EXPECT_EQ(named.GetEndTime(), 1500);

    CTimedMusPart defaultPart = NamedPart({{480, 960}, {1200, 1500}}, 0);
    EXPECT_EQ(defaultPart.m_startTime, 0);
    EXPECT_EQ(defaultPart.m_length, 1500);

    // The incremental extent of AddNote agrees with a full rescan.
    const int added = named.m_length;
    named.UpdateLength();
    EXPECT_EQ(named.m_length, added);
    EXPECT_EQ(named.m_startTime, 480);
}

TEST(MusPart, DeletingNotesUpdatesTheLengthAndRefusesStrangers)
{
    CTimedMusPart part = NamedPart({{480, 960}, {1200, 1500}});
    CTimedMusPart other = NamedPart({{0, 10}});
    const auto before = Starts(part);
    // A note belonging to another part is refused by its return code, leaving both parts as they
    // were.
    EXPECT_EQ(part.DeleteNote(other.m_notes[0].get()), kNoteNotFound);
    EXPECT_EQ(Starts(part), before);
    ASSERT_EQ(other.m_notes.size(), 1u);

    EXPECT_EQ(part.DeleteNote(part.m_notes[1].get()), kSuccess);
    EXPECT_EQ(part.m_startTime, 480);
    // Only 480 to 960 remains, so the length is 960 - 480.
    EXPECT_EQ(part.m_length, 480);
    // The last note gone, the part keeps its place with length 0 (a negative length would make the
    // saved file unreadable).
    EXPECT_EQ(part.DeleteNote(part.m_notes[0].get()), kSuccess);
    EXPECT_EQ(part.m_startTime, 480);
    EXPECT_EQ(part.m_length, 0);
}

TEST(MusPart, SlideClampsAtTheOriginAndTheDefaultPartStaysAtZero)
{
    CTimedMusPart named = NamedPart({{100, 200}, {300, 500}});
    // The part starts at 100, so a move of -300 is cut to -100 for all notes alike. The gap
    // between them survives: 100 and 300 become 0 and 200.
    named.Slide(-300);
    EXPECT_EQ(named.m_startTime, 0);
    EXPECT_EQ(Starts(named), (std::vector<int>{0, 200}));
    EXPECT_EQ(named.m_length, 400);

    CTimedMusPart defaultPart = NamedPart({{100, 200}}, 0);
    // The default part already starts at 0, so a move to the left does nothing, even though its
    // first note has 100 ticks of room.
    defaultPart.Slide(-50);
    EXPECT_EQ(Starts(defaultPart), (std::vector<int>{100}));
    defaultPart.Slide(50);
    EXPECT_EQ(defaultPart.m_startTime, 0);
    EXPECT_EQ(Starts(defaultPart), (std::vector<int>{150}));
    EXPECT_EQ(defaultPart.m_length, 250);
}

TEST(MusPart, TimedStretchKeepsTheStartOrTheEnd)
{
    CTimedMusPart right = NamedPart({{768, 1536}}, 0);
    // The part's start at 0 is the fixed point, so the note's start moves as well: 768 * 2 = 1536.
    right.StretchRight(2.0f);
    EXPECT_EQ(right.m_notes[0]->m_start, 1536);
    EXPECT_EQ(right.m_notes[0]->m_end, 3072);
    EXPECT_EQ(right.m_length, 3072);

    CTimedMusPart left = NamedPart({{1536, 3072}}, 0);
    // Here the end at 3072 is fixed: the note's 1536 ticks shrink to 768, giving a start of 3072 -
    // 768 = 2304.
    left.StretchLeft(0.5f);
    EXPECT_EQ(left.m_notes[0]->m_start, 2304);
    EXPECT_EQ(left.m_notes[0]->m_end, 3072);

    CTimedMusPart named = NamedPart({{1000, 1100}, {1200, 1300}});
    named.Stretch(2.0f); // about the part's start 1000
    // 1000 + 200 * 2 = 1400 for the second note's start, and 1000 + 300 * 2 = 1600 for its end.
    EXPECT_EQ(Starts(named), (std::vector<int>{1000, 1400}));
    EXPECT_EQ(named.m_notes[1]->m_end, 1600);
    EXPECT_EQ(named.m_startTime, 1000);

    CTimedMusPart unchanged = NamedPart({{10, 20}});
    unchanged.m_length = 999; // a factor of exactly 1 does nothing, not even an update
    unchanged.StretchLeft(1.0f);
    unchanged.Stretch(1.0f);
    EXPECT_EQ(unchanged.m_length, 999);
}

TEST(MusPart, BaseStretchScalesAboutTickZero)
{
    CMusPart part;
    part.AddNote(new CNote(60, 100, 100, 100));
    part.Stretch(1.5f);
    EXPECT_EQ(part.m_notes[0]->m_start, 150);
    EXPECT_EQ(part.m_notes[0]->m_end, 300);
    // The end at 300 holds while the 150 ticks before it double, which brings the start to 0.
    // StretchRight then scales about tick 0 again, taking 300 to 150.
    part.StretchLeft(2.0f);
    EXPECT_EQ(part.m_notes[0]->m_start, 0);
    part.StretchRight(0.5f);
    EXPECT_EQ(part.m_notes[0]->m_end, 150);
    EXPECT_EQ(part.m_length, 150);
}

TEST(MusPart, SortOrdersByStartOrEndAndIgnoresOtherKeys)
{
    CMusPart part;
    // The notes go straight into the list because AddNote would put them in order at once.
    part.m_notes.push_back(std::make_unique<CNote>(60, 30, 5, 100)); // ends 35
    part.m_notes.push_back(std::make_unique<CNote>(60, 10, 50, 100)); // ends 60
    part.m_notes.push_back(std::make_unique<CNote>(60, 20, 5, 100)); // ends 25
    part.Sort(static_cast<SortBy>(7));
    EXPECT_EQ(Starts(part), (std::vector<int>{30, 10, 20}));
    part.Sort(kSortByEnd);
    EXPECT_EQ(Starts(part), (std::vector<int>{20, 30, 10}));
    part.Sort(kSortByStart);
    EXPECT_EQ(Starts(part), (std::vector<int>{10, 20, 30}));
}

TEST(MusPart, CopiesAreDeepAndOwnTheirNotes)
{
    CTimedMusPart source = NamedPart({{0, 10}, {20, 30}}, 3);
    source.m_name = "Mukhda";
    // A copy takes over the id and name and clones the notes, each pointing to the new part as its
    // owner.
    const CTimedMusPart copy(source);
    EXPECT_EQ(copy.m_id, 3);
    EXPECT_EQ(copy.m_name, "Mukhda");
    EXPECT_EQ(copy.m_startTime, source.m_startTime);
    ASSERT_EQ(copy.m_notes.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(copy.m_notes[i].get(), source.m_notes[i].get());
        EXPECT_EQ(*copy.m_notes[i], *source.m_notes[i]);
        EXPECT_EQ(copy.m_notes[i]->m_owner, &copy);
    }

    CTimedMusPart target = NamedPart({{100, 110}});
    // Unlike the copy constructor, assignment keeps the notes the target already has: 1 + 2 = 3.
    target = source;
    ASSERT_EQ(target.m_notes.size(), 3u); // appended after the note it had
    EXPECT_EQ(target.m_notes[0]->m_start, 100);
    EXPECT_EQ(target.m_notes[2]->m_owner, &target);
}

TEST(MusPart, TransposeAndVelocityReachEveryNote)
{
    CTimedMusPart part = NamedPart({{0, 10}, {20, 30}});
    // Set close to the top so that 125 + 5 is held at 127, while the other note moves freely to
    // 65.
    part.m_notes[1]->m_note = 125;
    part.Transpose(5);
    EXPECT_EQ(part.m_notes[0]->m_note, 65);
    EXPECT_EQ(part.m_notes[1]->m_note, 127);
    part.ChangeVelocity(0.5f);
    EXPECT_EQ(part.m_notes[0]->m_velocity, 50);
    EXPECT_EQ(part.m_notes[1]->m_velocity, 50);
}

TEST(MusPart, SetStartTimeTakesTheEarliestNote)
{
    CTimedMusPart part = NamedPart({{300, 400}, {200, 250}});
    // A wrong start is planted to show that SetStartTime works it out from the notes: the earliest
    // is 200, and the length is 400 - 200.
    part.m_startTime = 5;
    part.SetStartTime();
    EXPECT_EQ(part.m_startTime, 200);
    EXPECT_EQ(part.m_length, 200);
}

} // namespace
