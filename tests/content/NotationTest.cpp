// The rhythmic notation of thekas and lehras, and sargam.

#include "ContentTestSupport.h"
#include "tools/contentgen/Notation.h"
#include "tools/contentgen/Sargam.h"

#include <gtest/gtest.h>

namespace {

using content_test::ScratchFolder;

// Checks how words of notation become timed elements, how faults in them are reported and how a
// swar becomes a note number. The helper writes the words as a one-line source file, reads it back
// and lays it out, so the layout tests pass through the real line reader too. Times are in ticks,
// 768 to the beat. Faults arrive as SourceError exceptions whose text holds the file name and
// line.
LaidOutNotation LayOut(const std::string& words)
{
    ScratchFolder folder;
    const auto lines = ReadSourceLines(folder.Write("notation", "notes " + words + "\n"));
    return LayOutNotation(lines, 1, SplitSwars);
}

// Flattens the elements to text@start+length with a space after each, so one comparison covers
// them; the expected strings therefore end in a space too.
std::string Elements(const LaidOutNotation& notation)
{
    std::string text;
    for (const TimedElement& element : notation.elements)
        text += element.text + "@" + std::to_string(element.start) + "+" + std::to_string(element.length) + " ";
    return text;
}

TEST(Notation, WordsLastABeatAndShareItEquallyAmongTheirElements)
{
    struct Case {
        const char* words;
        const char* elements;
        int length;
    };
    // A word lasts 768 ticks unless /n shortens it. SRG/2 gives three swars 384 ticks, 128 each,
    // so P starts at 384. In -R the dash takes half the beat: S grows to 768 + 384 = 1152, where R
    // begins.
    const Case cases[] = {
        {"X S R | 0 G", "S@0+768 R@768+768 G@1536+768 ", 2304},
        {"X SR G", "S@0+384 R@384+384 G@768+768 ", 1536},
        {"X SRGM", "S@0+192 R@192+192 G@384+192 M@576+192 ", 768},
        {"X S/2 R/2 G", "S@0+384 R@384+384 G@768+768 ", 1536},
        {"X SRG/2 P", "S@0+128 R@128+128 G@256+128 P@384+768 ", 1152},
        {"X SRG", "S@0+256 R@256+256 G@512+256 ", 768},
        {"X S - R", "S@0+1536 R@1536+768 ", 2304},         // "-" lets the swar before ring on
        {"X S | 0 -R", "S@0+1152 R@1152+384 ", 1536},       // ... across a vibhag too
        {"X N.R S' |", "N.@0+384 R@384+384 S'@768+768 ", 1536}, // a closing bar is allowed
    };
    for (const Case& c : cases) {
        const LaidOutNotation notation = LayOut(c.words);
        EXPECT_EQ(Elements(notation), c.elements) << c.words;
        EXPECT_EQ(notation.length, c.length) << c.words;
    }
}

TEST(Notation, VibhagsStartWhereTheirMarkStandsAndRunToTheNext)
{
    // The first vibhag lasts 2 beats, so the second starts at 1536. D/2 and N/2 share one beat,
    // which makes the third 2 beats long.
    const LaidOutNotation notation = LayOut("X S R | 2 G M P | 0 D/2 N/2 S'");
    ASSERT_EQ(notation.vibhags.size(), 3u);
    EXPECT_EQ(notation.vibhags[0].mark, "X");
    EXPECT_EQ(notation.vibhags[1].mark, "2");
    EXPECT_EQ(notation.vibhags[1].start, 1536);
    EXPECT_EQ(notation.vibhags[1].length, 2304);
    EXPECT_EQ(notation.vibhags[2].length, 1536);
    EXPECT_EQ(DescribeVibhags(notation.vibhags), "2+3+2");
    EXPECT_EQ(FormatBeats(1152), "1.5");
    EXPECT_EQ(FormatBeats(192), "0.25");
}

TEST(Notation, MistakesAreReportedWithTheirLine)
{
    struct Case {
        const char* words;
        const char* message;
    };
    // 768 ticks have no whole fifth, which rules out both S/5 and the five swars of SRGMP.
    const Case cases[] = {
        {"S R", "expected a vibhag mark"},
        {"X S | | 0 R", "a vibhag without its mark"},
        {"X S | 0 | 2 R", "an empty vibhag"},
        {"X S | 0", "an empty vibhag"},
        {"X - S", "\"-\" continues nothing"},
        {"X S/5", "cannot be divided by 5"},
        {"X S/0", "cannot be divided by 0"},
        {"X SRGMP", "cannot share its time equally"},
        {"X S Q", "is not sargam"},
        {"X S.' R", "both above and below"},
        {"X", "the notation is empty"},
    };
    for (const Case& c : cases) {
        try {
            LayOut(c.words);
            ADD_FAILURE() << c.words << " was accepted";
        } catch (const SourceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.words << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find("notation:1:"), std::string::npos) << error.what();
        }
    }
}

TEST(Sargam, SwarsAreSemitonesAboveSaWithOctaveMarks)
{
    const SourceLine line{"test", 1, {}};
    struct Case {
        const char* swar;
        int note;
    };
    // With Sa at 61, N. is 61 + 11 - 12 = 60 and S.. is 61 - 24 = 37.
    const Case cases[] = {
        {"S", 61}, {"r", 62}, {"R", 63}, {"g", 64}, {"G", 65}, {"m", 66}, {"M", 67},
        {"P", 68}, {"d", 69}, {"D", 70}, {"n", 71}, {"N", 72}, {"N.", 60}, {"P.", 56},
        {"S'", 73}, {"S''", 85}, {"S..", 37},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwarToNote(line, c.swar, 61), c.note) << c.swar;
    // 120 + 12 = 132 and 5 - 12 = -7 both leave the MIDI note range of 0 to 127.
    EXPECT_THROW(SwarToNote(line, "S'", 120), SourceError);
    EXPECT_THROW(SwarToNote(line, "S.", 5), SourceError);
}

} // namespace
