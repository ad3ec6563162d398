/*
 * Checks single notes: how they turn into MIDI events, how edits keep their values in range, and
 * how a taal stroke becomes a note. EventsOf asks a note for its event count, then has it fill a
 * buffer of that size with note-on, note-off and any bends, in that order rather than by time.
 * Bend tests build notes with BentNote and read the 14-bit values through BendValue; stroke tests
 * build sounds with Stroke.
 */
#include "ModelTestSupport.h"

#include "scorekit/model/Note.h"
#include "scorekit/model/TimedMusPart.h"
#include "scorekit/taal/Sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<MidiEvent> EventsOf(const CNote& note, int bendSpan, int transpose = 0)
{
    // The buffer has to be sized by GetNumMidiEvents first, since ConvertToMidiEvents gets only a
    // pointer and no length.
    std::vector<MidiEvent> events(static_cast<std::size_t>(note.GetNumMidiEvents()));
    note.ConvertToMidiEvents(events.data(), bendSpan, transpose);
    return events;
}

int BendValue(const MidiEvent& e)
{
    // The low seven bits are in data1 and the high seven in data2, so values run from 0 to 16383
    // with the centre at 8192.
    return e.data1 | (e.data2 << 7);
}

// The bend's from and to are semitones relative to the note.
CNote BentNote(int start, int end, BYTE shape, std::int16_t from, std::int16_t to)
{
    CNote note(60, start, end - start, 100);
    note.m_hasBend = 1;
    note.m_bendShape = shape;
    note.m_bendFrom = from;
    note.m_bendTo = to;
    return note;
}

CSound Stroke(int id, float level, const char* name)
{
    CSound sound;
    sound.m_soundId = id;
    sound.m_level = level;
    sound.m_name = name;
    return sound;
}

TEST(Note, DefaultNoteConvertsToNoteOnAtTick3AndNoteOffAtOneBeat)
{
    const CNote note;
    EXPECT_EQ(note.m_name, "C#5");
    const auto events = EventsOf(note, 4);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].time, 3u);
    EXPECT_EQ(events[0].status, 0x90);
    EXPECT_EQ(events[0].data1, 61);
    EXPECT_EQ(events[0].data2, 127);
    EXPECT_EQ(events[1].time, 768u);
    EXPECT_EQ(events[1].status, 0x80);
    EXPECT_EQ(events[1].data2, 0);
    EXPECT_EQ(events[1].data3, 0);
}

TEST(Note, NoteEndingBeforeTick3IsNotLeftSounding)
{
    // The note ends at tick 1, but its note-on is moved to tick 3. The note-off has to move too,
    // or it would come before the note-on and leave the key sounding.
    const CNote note(60, 0, 1, 100);
    const auto events = EventsOf(note, 4);
    EXPECT_EQ(events[0].time, 3u);
    EXPECT_EQ(events[1].time, 3u);
}

TEST(Note, TranspositionInEventsStaysAMidiKey)
{
    EXPECT_EQ(EventsOf(CNote(60, 0, 768, 100), 4, 5)[0].data1, 65);
    // 125 + 6 = 131 is held at 127, here checked on the note-off so that both events name the same
    // key.
    EXPECT_EQ(EventsOf(CNote(125, 0, 768, 100), 4, 6)[1].data1, 127);
    EXPECT_EQ(EventsOf(CNote(2, 0, 768, 100), 4, -11)[0].data1, 0);
}

TEST(Note, SlideMovesOrStopsAtTheOrigin)
{
    CTimedMusPart part(0, 0, 12);
    auto* note = new CNote(60, 100, 200, 100);
    part.AddNote(note);
    // The move is cut to -100 and the length of 200 kept, so 100 to 300 becomes 0 to 200. At the
    // origin a further move to the left changes nothing.
    note->Slide(-250);
    EXPECT_EQ(note->m_start, 0);
    EXPECT_EQ(note->m_end, 200);
    note->Slide(-10);
    EXPECT_EQ(note->m_start, 0);
    EXPECT_EQ(note->m_end, 200);
    note->Slide(500);
    EXPECT_EQ(note->m_start, 500);
    EXPECT_EQ(note->m_end, 700);
    EXPECT_EQ(part.m_length, 700); // the owner followed
}

TEST(Note, TransposeVelocityAndStretchClampOrTruncate)
{
    struct Case {
        int note;
        int semitones;
        int expected;
    };
    // 120 + 12 is held at 127 and 5 - 12 at 0.
    for (const Case c : {Case{120, 12, 127}, Case{5, -12, 0}, Case{60, 3, 63}}) {
        CNote note(static_cast<MidiNote>(c.note), 0, 768, 100);
        note.Transpose(c.semitones);
        EXPECT_EQ(note.m_note, c.expected) << c.note << " + " << c.semitones;
    }
    struct VelocityCase {
        int velocity;
        float factor;
        int expected;
    };
    // 200 is held at 127, a negative product at 0, and 49.5 is truncated to 49.
    for (const VelocityCase c : {VelocityCase{100, 2.0f, 127}, VelocityCase{100, -1.0f, 0}, VelocityCase{99, 0.5f, 49}}) {
        CNote note(60, 0, 768, static_cast<BYTE>(c.velocity));
        note.ChangeVelocity(c.factor);
        EXPECT_EQ(note.m_velocity, c.expected) << c.velocity << " * " << c.factor;
    }
    CNote note(60, 100, 301, 100);
    note.Stretch(1.5f);
    EXPECT_EQ(note.m_start, 100);
    EXPECT_EQ(note.m_end, 100 + 451); // trunc(301 * 1.5)
}

TEST(Note, EqualityComparesStoredFieldsButNotTheOwner)
{
    CTimedMusPart part;
    CNote a(60, 0, 768, 100);
    CNote b = a;
    // The owner is set on one copy only, and the notes must still compare equal; a bend value or
    // even the name is enough to make them differ.
    b.SetOwner(&part);
    EXPECT_EQ(a, b);
    b.m_bendTo = 1;
    EXPECT_NE(a, b);
    b = a;
    b.m_name = "c5";
    EXPECT_NE(a, b);
}

TEST(Note, LinearBendOf240TicksGivesTenEvents24TicksApart)
{
    const CNote note = BentNote(768, 1008, kBendLinear, 2, 0);
    // One bend event per 24 ticks gives 240 / 24 = 10, plus note-on and note-off.
    EXPECT_EQ(note.GetNumMidiEvents(), 12);
    const auto events = EventsOf(note, 4);
    for (int k = 0; k < 10; ++k) {
        const MidiEvent& e = events[2 + static_cast<std::size_t>(k)];
        EXPECT_EQ(e.status, 0xE0);
        EXPECT_EQ(e.time, 768u + 24u * static_cast<unsigned>(k));
    }
    // From +2 to 0 with a span of 4: 16384 clamped, down to the centre; inner steps k / (n + 1).
    EXPECT_EQ(BendValue(events[2]), 16383);
    // The first step is taken from the unclamped 16384: 8192 / 11 = 744, so the value is 15640.
    // The last event gets the end value itself rather than one more step.
    EXPECT_EQ(BendValue(events[3]), 16384 - 8192 / 11);
    EXPECT_EQ(BendValue(events[11]), 8192);
}

TEST(Note, InstantBendHasTwoEventsHalfWayApart)
{
    const CNote note = BentNote(0, 240, kBendInstant, -2, 2);
    EXPECT_EQ(note.GetNumMidiEvents(), 4);
    const auto events = EventsOf(note, 4);
    EXPECT_EQ(events[2].time, 3u); // tick 0 raised past the program change
    // The second bend comes at half of the 240 ticks, with nothing in between.
    EXPECT_EQ(events[3].time, 120u);
    EXPECT_EQ(BendValue(events[2]), 0);
    EXPECT_EQ(BendValue(events[3]), 16383);
}

TEST(Note, BendOffsetsShiftTheCurveAndShortSpansSendNothing)
{
    CNote note = BentNote(1000, 1100, kBendLinear, 0, 1);
    // The bend runs from 1020 to 1092, and 72 / 24 gives three events, at 1020, 1044 and 1068.
    note.m_bendStartOffset = 20;
    note.m_bendEndOffset = -8; // span 72: three events
    const auto events = EventsOf(note, 16);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[2].time, 1020u);
    EXPECT_EQ(events[4].time, 1068u);
    EXPECT_EQ(BendValue(events[2]), 8192);
    // A span of 16 covers 8 semitones each way, so one semitone is 8192 / 8 = 1024.
    EXPECT_EQ(BendValue(events[4]), 8192 + 1024); // one semitone of eight

    // 23 ticks are one short of a single step, leaving only note-on and note-off. The instant
    // shape below sends its two bends even on a note of zero length.
    for (BYTE shape : {kBendLinear, kBendExponential, kBendLogarithmic, kBendSine})
        EXPECT_EQ(BentNote(0, 23, shape, 2, 0).GetNumMidiEvents(), 2) << int{shape};
    EXPECT_EQ(BentNote(500, 400 + 100, kBendInstant, 2, 0).GetNumMidiEvents(), 4);
}

TEST(Note, CurveShapesRunMonotonicallyFromStartToEndValue)
{
    for (const int shape : {0, 2, 3, 4, 9}) {
        const auto events = EventsOf(BentNote(0, 480, static_cast<BYTE>(shape), -2, 2), 4);
        // 480 / 24 = 20 bends after the two note events, so the last bend is at index 21.
        ASSERT_EQ(events.size(), 22u);
        EXPECT_EQ(BendValue(events[2]), 0) << shape;
        EXPECT_EQ(BendValue(events[21]), 16383) << shape;
        for (std::size_t k = 3; k < events.size(); ++k)
            EXPECT_LE(BendValue(events[k - 1]), BendValue(events[k])) << shape << " step " << k;
    }
    // Sine at k = 1 of 20: sin(1.5707964 / 21) of the full amplitude.
    const auto sine = EventsOf(BentNote(0, 480, kBendSine, 0, 2), 4);
    // The sine of about 0.0748 times 8192 is about 612.2, truncated to 612.
    EXPECT_EQ(BendValue(sine[3]), 8192 + static_cast<int>(8192.0f * std::sin(1.5707964f / 21.0f)));
}

TEST(Note, TooSmallBendSpanDoesNotDivideByZero)
{
    // With a span of 0 there is no range to divide by. Taken as 2, one semitone is a full bend,
    // 16384 clamped to 16383.
    const auto events = EventsOf(BentNote(0, 48, kBendLinear, 1, 0), 0);
    EXPECT_EQ(BendValue(events[2]), 16383); // treated as a span of 2
}

TEST(Note, StrokeOfATaalTakesNoteNameLengthAndRelativeLoudness)
{
    CTimedMusPart part;
    // The length is in beats, so 1.5 * 768 = 1152 ticks, and a level equal to the reference of 10
    // gives full velocity.
    const CNote loud(Stroke(12, 10.0f, "Dha"), 768, 1.5f, 10.0f, &part);
    EXPECT_EQ(loud.m_name, "Dha");
    EXPECT_EQ(loud.m_note, 61);
    EXPECT_EQ(loud.m_start, 768);
    EXPECT_EQ(loud.m_end, 768 + 1152);
    EXPECT_EQ(loud.m_velocity, 127);
    EXPECT_EQ(loud.m_owner, &part);

    // The velocity is not 4 / 10 of 127, which would be 50. The expected 63 fits a difference in
    // decibels: 127 * 10^(-6 / 20) is about 63.7, truncated.
    EXPECT_EQ(CNote(Stroke(12, 4.0f, "x"), 0, 1.0f, 10.0f, nullptr).m_velocity, 63);

    struct Case {
        int soundId;
        int note;
    };
    // The ids sit at the edges of the two ranges. Ids 30, 1018, 5000 and -1 have no stroke and get
    // note 0, the same as the explicit "no stroke" ids 0, 31 and 1000.
    for (const Case c : {Case{0, 0}, Case{1, 94}, Case{29, 85}, Case{30, 0}, Case{31, 0}, Case{1000, 0},
                         Case{1001, 61}, Case{1011, 122}, Case{1017, 107}, Case{1018, 0}, Case{5000, 0},
                         Case{-1, 0}}) {
        EXPECT_EQ(CNote(Stroke(c.soundId, 0.0f, "s"), 0, 1.0f, 0.0f, nullptr).m_note, c.note) << c.soundId;
    }
}

TEST(Note, StrokeLouderThanTheReferenceOrNotANumberStaysAVelocity)
{
    // A level 40 above the reference would go far past 127 and is held there. Not-a-number has no
    // defined conversion to an integer, so it has to be caught beforehand and becomes 0.
    EXPECT_EQ(CNote(Stroke(12, 40.0f, "x"), 0, 1.0f, 0.0f, nullptr).m_velocity, 127);
    EXPECT_EQ(CNote(Stroke(12, NAN, "x"), 0, 1.0f, 0.0f, nullptr).m_velocity, 0);
}

} // namespace
