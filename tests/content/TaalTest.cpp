// Taal sources, their accents and the taal-file writer.

#include "ContentTestSupport.h"
#include "scorekit/document/CompositionFile.h"
#include "tools/contentgen/TaalFileWriter.h"
#include "tools/contentgen/TaalSource.h"

#include <gtest/gtest.h>

namespace {

using content_test::Library;
using content_test::ScratchFolder;

CSound Sound(const char* name, std::int32_t id, BYTE kit, float level)
{
    CSound sound;
    sound.m_name = name;
    sound.m_soundId = id;
    sound.m_kit = kit;
    sound.m_level = level;
    return sound;
}

std::unique_ptr<CBol2> Bol(const char* name, float beats, CSound a, CSound b)
{
    auto bol = std::make_unique<CBol2>();
    bol->m_name = name;
    bol->m_beats = beats;
    bol->m_soundA = std::move(a);
    bol->m_soundB = std::move(b);
    return bol;
}

TEST(TaalFileWriter, WritesTheVersion3HeaderTaalAndTaggedBolsByteForByte)
{
    CTaal taal("T");
    taal.m_beats = 1.5f;
    taal.m_bols.push_back(Bol("Dha", 1.0f, Sound("Na", 12, 0, 0.0f), Sound("Ge", 1, 0, -1.0f)));
    taal.m_bols.push_back(Bol("Na", 0.5f, Sound("Na", 12, 0, -2.0f), Sound("", 0, 0, -96.0f)));
    const std::vector<std::uint8_t> expected = {
        0xAA, 0xAA, 0x03, 0x00, 0x00, 0x00,                   // header: magic, version 3
        0x01, 'T', 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x3F, // name, unused, 1.5 beats
        0x02, 0x00,                                           // two bols
        0xFF, 0xFF, 0x00, 0x00, 0x05, 0x00, 'C', 'B', 'o', 'l', '2', // new class, schema 0
        0x03, 'D', 'h', 'a', 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00,
        0x02, 'G', 'e', 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xBF, // second stroke first
        0x02, 'N', 'a', 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x01, 0x80,                                           // the class again, by its index
        0x02, 'N', 'a', 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xC2,
        0x02, 'N', 'a', 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,
    };
    EXPECT_EQ(WriteTaalFile(taal), expected);
}

TEST(TaalFileWriter, WrittenTaalsReadBackAsTheTrackOfTheTaal)
{
    const CTaal& taal = Library().FindTaalRecord("Ektaal");
    const Composition read = ReadComposition(WriteTaalFile(taal));
    const CTrack expected(taal, 0);
    ASSERT_EQ(read.tracks.size(), 1u);
    const CTrack& track = *read.tracks.front();
    ASSERT_EQ(track.m_parts.size(), expected.m_parts.size());
    for (std::size_t i = 0; i < track.m_parts.size(); ++i) {
        const CTimedMusPart& part = *track.m_parts[i];
        EXPECT_EQ(part.m_name, expected.m_parts[i]->m_name);
        EXPECT_EQ(part.m_startTime, expected.m_parts[i]->m_startTime);
        ASSERT_EQ(part.m_notes.size(), expected.m_parts[i]->m_notes.size());
        for (std::size_t n = 0; n < part.m_notes.size(); ++n)
            EXPECT_EQ(*part.m_notes[n], *expected.m_parts[i]->m_notes[n]);
    }
}

// The velocity of the loudest stroke of the bol starting at `beat` in the track.
int LoudestAt(const CTrack& track, double beat)
{
    for (const auto& part : track.m_parts) {
        if (part->m_startTime == static_cast<int>(beat * kTicksPerBeat)) {
            int loudest = 0;
            for (const auto& note : part->m_notes)
                loudest = std::max<int>(loudest, note->m_velocity);
            return loudest;
        }
    }
    ADD_FAILURE() << "no bol at beat " << beat;
    return 0;
}

TEST(TaalSource, TheSamIsTheLoudestBolAndTheTaliAndKhaliHeadsStandOut)
{
    const CTrack tritaal(Library().FindTaalRecord("Tritaal"), 0);
    EXPECT_EQ(LoudestAt(tritaal, 0), 127); // sam, 0 dB
    EXPECT_EQ(LoudestAt(tritaal, 4), 100); // tali, -2 dB
    EXPECT_EQ(LoudestAt(tritaal, 8), 89);  // khali, -3 dB
    EXPECT_EQ(LoudestAt(tritaal, 1), 80);  // a plain beat, -4 dB
    const CTrack ektaal(Library().FindTaalRecord("Ektaal"), 0);
    EXPECT_EQ(LoudestAt(ektaal, 2.5), 56); // Ge of DhaGe, between beats, -7 dB
    // In every taal the sam sounds louder than any other bol.
    for (const CTaal& taal : Library().taalRecords) {
        const CTrack track(taal, 0);
        for (std::size_t i = 1; i < track.m_parts.size(); ++i)
            EXPECT_LT(LoudestAt(track, track.m_parts[i]->m_startTime / double(kTicksPerBeat)), LoudestAt(track, 0))
                << taal.m_name << " bol " << i + 1;
    }
}

TEST(TaalSource, BolsTakeTheirStrokesFromTheBolTableRightHandFirst)
{
    const CTaal& taal = Library().FindTaalRecord("Tritaal");
    const CBol2& dha = *taal.m_bols.front();
    EXPECT_EQ(dha.m_name, "Dha");
    EXPECT_EQ(dha.m_soundA.m_name, "Na");
    EXPECT_EQ(dha.m_soundB.m_name, "Ge");
    const CBol2& ta = *taal.m_bols[11];
    EXPECT_EQ(ta.m_name, "Ta");
    EXPECT_TRUE(ta.m_soundB.IsSilent());
    EXPECT_EQ(ta.m_soundB.m_kit, 0); // the empty hand still names the kit, which picks the instrument
    const CBol2& ga = *Library().FindTaalRecord("Chautaal").m_bols.back();
    EXPECT_EQ(ga.m_soundB.m_kit, 1);
    EXPECT_EQ(CTrack(Library().FindTaalRecord("Chautaal"), 0).m_instrument, 21);
}

TEST(TaalSource, FaultsInATaalSourceNameTheirLine)
{
    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"name T\nkit tabla\ntempo 90\nabout a\ntheka X Dha Na/2\n", "not a whole number of beats"},
        {"name T\nkit tabla\ntempo 90\nabout a\ntheka 2 Dha Na\n", "begins with the sam"},
        {"name T\nkit drum\ntempo 90\nabout a\ntheka X Dha\n", "unknown kit"},
        {"name T\nkit tabla\ntempo 0\nabout a\ntheka X Dha\n", "between 1 and 1000"},
        {"name T\nkit tabla\ntempo 90\ntheka X Dha\n", "\"about\" is missing"},
        {"name T\nkit tabla\ntempo 90\nabout a\nbeats 4\ntheka X Dha\n", "unknown field"},
        {"name T\nname U\nkit tabla\ntempo 90\nabout a\ntheka X Dha\n", "given twice"},
        {"name T\nkit tabla\ntempo 90\nabout a\ntheka X dha\n", "bols begin with a capital"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        try {
            LoadTaalSource(folder.Write("t.taal", c.source));
            ADD_FAILURE() << c.source << "was accepted";
        } catch (const SourceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    ScratchFolder folder;
    const TaalSource unknownBol =
        LoadTaalSource(folder.Write("t.taal", "name T\nkit tabla\ntempo 90\nabout a\ntheka X Dha Dhoom\n"));
    EXPECT_THROW(BuildTaal(unknownBol, Library().bols), SourceError);
}

} // namespace
