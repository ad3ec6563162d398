/*
 * Checks the text forms in which times and notes are shown and typed. Times are measure:beat:tick
 * strings and notes are names such as C#5. Tables of pairs are run through the formatter and the
 * parser in turn, so the two must stay exact inverses; further tests cover the looser spellings
 * the parsers accept and the text they must refuse.
 */
#include "interfaces/fieldkit/NoteNames.h"
#include "interfaces/fieldkit/TimeText.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

constexpr int kBeat = 768;
constexpr int kMeasure = 4 * kBeat; // four beats per cycle
// Used as countFrom, the number given to the first measure and the first beat. 1536 ticks read
// 1:03:000 as a position and 0:02:000 as a length.
constexpr int kPosition = 1;
constexpr int kLength = 0;

struct TimeCase {
    int ticks;
    int countFrom;
    const char* text;
};

// Each pair converts both ways.
constexpr TimeCase kTimes[] = {
    {0, kPosition, "1:01:000"},
    {0, kLength, "0:00:000"},
    {2 * kBeat, kLength, "0:02:000"},
    {2 * kBeat, kPosition, "1:03:000"},
    {kMeasure + 3 * kBeat + 767, kPosition, "2:04:767"},
    {kMeasure - 1, kLength, "0:03:767"},
    {123 * kMeasure + 5, kLength, "123:00:005"},
    {-2 * kBeat, kLength, "-0:02:000"},
    {-(kMeasure + 1), kPosition, "-2:01:001"},
    {INT_MAX, kLength, "699050:02:511"},
};

TEST(TimeText, FormatsAndParsesEachOther)
{
    // A negative time is its magnitude with a minus in front: -3073 ticks are one measure and one
    // tick, so as a position -2:01:001. INT_MAX is 699050 measures of 3072 with 2047 ticks left,
    // which are two beats and 511.
    for (const TimeCase& c : kTimes) {
        EXPECT_EQ(Time2Str(c.ticks, kMeasure, kBeat, c.countFrom), c.text) << c.ticks;
        EXPECT_EQ(Str2Time(c.text, kMeasure, kBeat, c.countFrom), c.ticks) << c.text;
    }
    // A three-beat cycle, and a twelve-beat one whose beats need both digits.
    EXPECT_EQ(Time2Str(3 * kBeat, 3 * kBeat, kBeat, kPosition), "2:01:000");
    EXPECT_EQ(Time2Str(11 * kBeat, 12 * kBeat, kBeat, kPosition), "1:12:000");
    EXPECT_EQ(Str2Time("1:12:000", 12 * kBeat, kBeat, kPosition), 11 * kBeat);
    // INT_MIN has no positive counterpart in int; its text must still be right.
    EXPECT_EQ(Time2Str(INT_MIN, kMeasure, kBeat, kLength), "-699050:02:512");
}

TEST(TimeText, LenientWhereTheMeaningIsClear)
{
    // Fields need no padding: (2 - 1) * 3072 + (1 - 1) * 768 + 5 = 3077.
    EXPECT_EQ(Str2Time("2:1:5", kMeasure, kBeat, kPosition), kMeasure + 5);
    EXPECT_EQ(Str2Time("  0:02:000 ", kMeasure, kBeat, kLength), 2 * kBeat);
    EXPECT_EQ(Str2Time("-0:00:000", kMeasure, kBeat, kLength), 0);
    EXPECT_EQ(Str2Time("0001:01:0000", kMeasure, kBeat, kPosition), 0);
}

TEST(TimeText, RejectsMalformedAndOutOfRangeText)
{
    struct Bad {
        const char* text;
        int countFrom;
    };
    // Signs and spaces are refused inside the text, and beats and ticks must stay below the next
    // larger unit instead of carrying over. 699051 measures would be 2147484672 ticks, just past
    // INT_MAX.
    for (const Bad bad : {
             Bad{"", kLength}, Bad{"-", kLength}, Bad{"1:01", kPosition}, Bad{"1:01:000:0", kPosition},
             Bad{"1::000", kPosition}, Bad{":01:000", kPosition}, Bad{"1:01:", kPosition},
             Bad{"a:01:000", kPosition}, Bad{"1:+1:000", kPosition}, Bad{"1:-1:000", kPosition},
             Bad{"--1:01:000", kPosition}, Bad{"1 :01:000", kPosition}, Bad{"1.5:01:000", kPosition},
             Bad{"0:01:000", kPosition},    // positions count measures from 1
             Bad{"1:00:000", kPosition},    // and beats from 1
             Bad{"1:05:000", kPosition},    // beyond a four-beat measure
             Bad{"0:04:000", kLength},      // likewise for a length
             Bad{"0:00:768", kLength},      // ticks reach the next beat
             Bad{"699051:00:000", kLength}, // beyond int
             Bad{"99999999999:00:000", kLength},
         })
        EXPECT_EQ(Str2Time(bad.text, kMeasure, kBeat, bad.countFrom), std::nullopt) << bad.text;
}

TEST(TimeText, DegenerateMeasureSizesDoNotDivideByZero)
{
    // With both sizes zero a measure counts as one tick, so 5 ticks are five measures. With only
    // the measure zero it counts as one beat, so 768 ticks are one measure.
    EXPECT_EQ(Time2Str(5, 0, 0, kLength), "5:00:000");
    EXPECT_EQ(Time2Str(kBeat, 0, kBeat, kLength), "1:00:000");
    EXPECT_EQ(Str2Time("5:00:000", 0, 0, kLength), 5);
}

TEST(NoteNames, NamesBothWays)
{
    struct NoteCase {
        int note;
        const char* name;
    };
    // A note is 12 * octave + semitone with octaves from 0: C#5 is 60 + 1 = 61, and G10 is 120 + 7
    // = 127, the highest.
    for (const NoteCase c : {NoteCase{0, "C0"}, NoteCase{5, "F0"}, NoteCase{11, "B0"}, NoteCase{60, "C5"},
                             NoteCase{61, "C#5"}, NoteCase{70, "A#5"}, NoteCase{120, "C10"}, NoteCase{127, "G10"}}) {
        EXPECT_EQ(Note2Name(static_cast<MidiNote>(c.note)), c.name);
        EXPECT_EQ(Name2Note(c.name), c.note) << c.name;
    }
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ(Name2Note(Note2Name(static_cast<MidiNote>(note))), note);
    // 128 is the first value past the MIDI range and has no name.
    EXPECT_EQ(Note2Name(128), "");
}

TEST(NoteNames, ReadsTypedNames)
{
    EXPECT_EQ(Name2Note("c#5"), 61);
    EXPECT_EQ(Name2Note(" g10 "), 127);
    EXPECT_EQ(Name2Note("C05"), 60);
    // G#10 would be 128 and A10 129, both out of range. Flats are refused, and so are E#5 and B#4,
    // although they would sound as F5 and C5.
    for (const char* bad : {"", "C", "#5", "H5", "G#10", "A10", "Db5", "E#5", "B#4", "C-1", "C+5", "C 5", "C123",
                            "C5x", "C##5", "5", "CC5"})
        EXPECT_EQ(Name2Note(bad), kNoNote) << bad;
}

} // namespace
