// Taal sources, their accents and the taal-file writer.

#include "ContentTestSupport.h"
#include "scorekit/document/CompositionFile.h"
#include "tools/contentgen/TaalFileWriter.h"
#include "tools/contentgen/TaalSource.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using content_test::Library;
using content_test::ScratchFolder;

// Checks taals from source text to stored bytes and playable tracks. The writer is tested on a
// taal built by hand from the two helpers below, then on a library record that is written, read
// back and compared with the track made straight from it. The other tests take their taals from
// the shared Library(), or load small sources from a scratch folder to provoke faults. Accents are
// judged by note velocity, strokes by sound id and kit.
CSound Sound(const char* name, std::int32_t id, BYTE kit, float level)
{
    CSound sound;
    sound.m_name = name;
    sound.m_soundId = id;
    sound.m_kit = kit;
    sound.m_level = level;
    return sound;
}

// Builds a bol for the writer test: `a` becomes m_soundA, the right hand, and `b` m_soundB, the
// left. It returns an owning pointer because the taal's bol list takes ownership.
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
    // Two bols are needed to see both forms of the class tag: the first bol writes the class name,
    // the second refers back to it by index. The second also has an empty left hand, which is
    // still written in full. The beats and levels are exact in binary, so their bytes involve no
    // rounding.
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
    const CTaal& taal = Library().FindTaalRecord("Ektaal", kTablaKit);
    const Composition read = ReadComposition(WriteTaalFile(taal));
    // The expected track comes straight from the record in memory, so a difference can only arise
    // in writing or reading the file.
    const CTrack expected(taal, 0);
    ASSERT_EQ(read.tracks.size(), 1u);
    const CTrack& track = *read.tracks.front();
    // The sizes are asserted, not just expected, because the loops index both sides with the same
    // counter.
    ASSERT_EQ(track.m_parts.size(), expected.m_parts.size());
    for (std::size_t i = 0; i < track.m_parts.size(); ++i) {
        const CTimedMusPart& part = *track.m_parts[i];
        EXPECT_EQ(part.m_name, expected.m_parts[i]->m_name);
        EXPECT_EQ(part.m_startTime, expected.m_parts[i]->m_startTime);
        ASSERT_EQ(part.m_notes.size(), expected.m_parts[i]->m_notes.size());
        // The notes are compared through their pointers, by value; the pointers themselves differ
        // between the two tracks.
        for (std::size_t n = 0; n < part.m_notes.size(); ++n)
            EXPECT_EQ(*part.m_notes[n], *expected.m_parts[i]->m_notes[n]);
    }
}

// The velocity of the loudest stroke of the bol starting at `beat` in the track.
int LoudestAt(const CTrack& track, double beat)
{
    for (const auto& part : track.m_parts) {
        // Part times are whole ticks, so the beat is converted first: beat 2.5 is two and a half
        // times kTicksPerBeat.
        if (part->m_startTime == static_cast<int>(beat * kTicksPerBeat)) {
            int loudest = 0;
            // The explicit int lets std::max take the velocity together with the running int,
            // whatever integer type the note stores.
            for (const auto& note : part->m_notes)
                loudest = std::max<int>(loudest, note->m_velocity);
            return loudest;
        }
    }
    // The failure is recorded here because the returned 0 would otherwise pass as quieter than the
    // sam.
    ADD_FAILURE() << "no bol at beat " << beat;
    return 0;
}

TEST(TaalSource, TheSamIsTheLoudestBolAndTheTaliAndKhaliHeadsStandOut)
{
    // The expected velocities fit 127 * 10^(dB / 20) cut to a whole number: -2 dB gives 100.9 and
    // so 100, -7 dB gives 56.7 and so 56.
    const CTrack tritaal(Library().FindTaalRecord("Tritaal", kTablaKit), 0);
    EXPECT_EQ(LoudestAt(tritaal, 0), 127); // sam, 0 dB
    EXPECT_EQ(LoudestAt(tritaal, 4), 100); // tali, -2 dB
    EXPECT_EQ(LoudestAt(tritaal, 8), 89);  // khali, -3 dB
    EXPECT_EQ(LoudestAt(tritaal, 1), 80);  // a plain beat, -4 dB
    const CTrack ektaal(Library().FindTaalRecord("Ektaal", kTablaKit), 0);
    EXPECT_EQ(LoudestAt(ektaal, 2.5), 56); // Ge of DhaGe, between beats, -7 dB
    // In every taal the sam sounds louder than any other bol.
    for (const CTaal& taal : Library().taalRecords) {
        const CTrack track(taal, 0);
        // Starts at 1 because part 0 is the sam itself. The comparison is strict, so a bol as loud
        // as the sam fails.
        for (std::size_t i = 1; i < track.m_parts.size(); ++i)
            EXPECT_LT(LoudestAt(track, track.m_parts[i]->m_startTime / double(kTicksPerBeat)), LoudestAt(track, 0))
                << taal.m_name << " bol " << i + 1;
    }
}

TEST(TaalSource, BolsTakeTheirStrokesFromTheBolTableRightHandFirst)
{
    const CTaal& taal = Library().FindTaalRecord("Tritaal", kTablaKit);
    const CBol2& dha = *taal.m_bols.front();
    EXPECT_EQ(dha.m_name, "Dha");
    EXPECT_EQ(dha.m_soundA.m_name, "Na");
    EXPECT_EQ(dha.m_soundB.m_name, "Ge");
    // Bols are counted from 0, so this is the twelfth, a stroke of the right hand alone.
    const CBol2& ta = *taal.m_bols[11];
    EXPECT_EQ(ta.m_name, "Ta");
    EXPECT_TRUE(ta.m_soundB.IsSilent());
    EXPECT_EQ(ta.m_soundB.m_kit, 0); // the empty hand still names the kit, which picks the instrument
    const CBol2& ga = *Library().FindTaalRecord("Chautaal", kPakhawajKit).m_bols.back();
    EXPECT_EQ(ga.m_soundB.m_kit, 1);
    // Kit 1 on the strokes leads to instrument 21 for the whole track.
    EXPECT_EQ(CTrack(Library().FindTaalRecord("Chautaal", kPakhawajKit), 0).m_instrument, 21);
}

TEST(TaalSource, PakhawajThekasPlayTheStrokesOfBothPakhawajHeadsOnTheSecondKit)
{
    struct Case {
        const char* taal;
        std::size_t bol; // counted from 0
        const char* name;
        std::int32_t right; // 1000: the head is silent
        std::int32_t left;
    };
    // The index counts bols, not beats: DhaGa in Ektaal is two bols in one beat, which is why its
    // Ga is number 3.
    const Case cases[] = {
        {"Tritaal", 0, "Dha", 1001, 1016},  // Ta with the open Ga
        {"Tritaal", 1, "Dhin", 1004, 1016}, // Di with Ga
        {"Tritaal", 9, "Tin", 1013, 1000},  // the khali leaves the left head silent
        {"Ektaal", 3, "Ga", 1000, 1016},    // DhaGa
        {"Ektaal", 5, "Ta", 1001, 1000},    // TiTaKaTa
        {"Ektaal", 6, "Ka", 1000, 1014},
        {"Ektaal", 8, "Din", 1003, 1000},   // the tabla's open Tu
        {"Ektaal", 10, "Kat", 1000, 1017},
        {"Keherwa", 5, "Ka", 1000, 1014},
        {"Pancham Swari", 12, "Kre", 1005, 1014},
    };
    for (const Case& c : cases) {
        // at() throws when a theka has fewer bols than the table expects, where plain indexing
        // would read past the end.
        const CBol2& bol = *Library().FindTaalRecord(c.taal, kPakhawajKit).m_bols.at(c.bol);
        EXPECT_EQ(bol.m_name, c.name) << c.taal << " bol " << c.bol;
        EXPECT_EQ(bol.m_soundA.m_soundId, c.right) << c.taal << " " << c.name;
        EXPECT_EQ(bol.m_soundB.m_soundId, c.left) << c.taal << " " << c.name;
    }
    // No pakhawaj theka reaches into the tabla's kit, so each plays the pakhawaj alone.
    int pakhawajTaals = 0;
    // taals and taalRecords run in parallel: the source at an index, which names the kit, belongs
    // to the record at the same index.
    for (std::size_t i = 0; i < Library().taals.size(); ++i) {
        if (Library().taals[i].kit->number != kPakhawajKit.number)
            continue;
        ++pakhawajTaals;
        const CTaal& taal = Library().taalRecords[i];
        for (const auto& bol : taal.m_bols) {
            // Silent heads are checked as well, so the allowed range begins at the kit's silent
            // id.
            for (const CSound* sound : {&bol->m_soundA, &bol->m_soundB}) {
                EXPECT_EQ(sound->m_kit, kPakhawajKit.number) << taal.m_name << " " << bol->m_name;
                EXPECT_GE(sound->m_soundId, kPakhawajKit.silentId) << taal.m_name << " " << bol->m_name;
                EXPECT_LE(sound->m_soundId, kPakhawajKit.lastId) << taal.m_name << " " << bol->m_name;
            }
        }
        EXPECT_EQ(CTrack(taal, 0).m_instrument, 21) << taal.m_name;
    }
    // The count proves that the loop did examine pakhawaj taals and did not skip them. It has to
    // change when a pakhawaj source is added or removed.
    EXPECT_EQ(pakhawajTaals, 15);
}

// The project's sources with one more taal file, read as a library.
void LoadWithExtraTaal(const std::string& source)
{
    ScratchFolder folder;
    const std::filesystem::path sources = folder.Path() / "content";
    // The copy comes first because the extra file goes into its taals folder. Working on a copy
    // leaves the project's sources untouched.
    std::filesystem::copy(content_test::SourcesFolder(), sources, std::filesystem::copy_options::recursive);
    folder.Write("content/taals/zz-extra.taal", source);
    // The loaded library is dropped; callers look only at whether loading throws.
    ContentLibrary::Load(sources);
}

TEST(ContentLibrary, ATaalOnTwoKitsKeepsOneCycleAndTempoAndEachKitPlaysItOnce)
{
    struct Case {
        const char* source;
        const char* message;
    };
    // Dadra already exists on both kits, so one more on either is a duplicate. Chautaal exists on
    // the pakhawaj alone, so a tabla version is welcome if it agrees with it. The last case
    // spreads its theka over two lines: the bar ending the first closes vibhag 4, and the second
    // goes on with the mark 0. Its second vibhag has 4 beats instead of 2.
    const Case cases[] = {
        {"name Dadra\nkit pakhawaj\ntempo 132\nabout a\ntheka X Dha Dhi Na | 0 Dha Tin Na\n",
         "zz-extra.taal: a second pakhawaj taal named \"Dadra\""},
        {"name Dadra\nkit tabla\ntempo 132\nabout a\ntheka X Dha Dhi Na | 0 Dha Tin Na\n",
         "zz-extra.taal: a second tabla taal named \"Dadra\""},
        {"name Chautaal\nkit tabla\ntempo 90\nabout a\n"
         "theka X Dha Dha | 0 Din Ta | 2 Dha Dha | 0 Din Ta | 3 Dha Dha | 4 Dha Dha\n",
         "zz-extra.taal:5: the tabla Chautaal plays at 90 beats per minute, the pakhawaj Chautaal at 100"},
        {"name Chautaal\nkit tabla\ntempo 100\nabout a\ntheka X Dha Dha | 0 Din Ta Dha Dha | 3 Dha Dha | 4 Dha Dha |\n"
         "theka 0 Dha Dha | 2 Dha Dha\n",
         "the tabla Chautaal has vibhags 2+4+2+2+2+2 marked X 0 3 4 0 2, the pakhawaj Chautaal 2+2+2+2+2+2 marked "
         "X 0 2 0 3 4"},
    };
    Library(); // the instrument table
    for (const Case& c : cases) {
        try {
            LoadWithExtraTaal(c.source);
            ADD_FAILURE() << c.source << "was accepted";
        } catch (const SourceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // The same taal on the other kit, in its cycle and tempo, joins the library.
    EXPECT_NO_THROW(LoadWithExtraTaal("name Chautaal\nkit tabla\ntempo 100\nabout a\n"
                                      "theka X Dha Dha | 0 Din Ta | 2 Dha Dha | 0 Din Ta | 3 Dha Dha | 4 Dha Dha\n"));
    // The successful load above built a library of its own, so the shared one still has no
    // Chautaal on the tabla.
    EXPECT_THROW(Library().FindTaal("Chautaal", kTablaKit), SourceError);
    EXPECT_EQ(Library().FindTaal("Tritaal", kTablaKit).kit->number, kTablaKit.number);
    EXPECT_EQ(Library().FindTaal("Tritaal", kPakhawajKit).kit->number, kPakhawajKit.number);
}

TEST(TaalSource, FaultsInATaalSourceNameTheirLine)
{
    struct Case {
        const char* source;
        const char* message;
    };
    // Each source has one fault. In the first, Dha and Na/2 add up to 1.5 beats.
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
    // Loading accepts the unknown name, since it checks the form of a bol and not the bol table;
    // BuildTaal looks the name up. Loading stands outside EXPECT_THROW so that an error there is
    // not mistaken for the expected one.
    const TaalSource unknownBol =
        LoadTaalSource(folder.Write("t.taal", "name T\nkit tabla\ntempo 90\nabout a\ntheka X Dha Dhoom\n"));
    EXPECT_THROW(BuildTaal(unknownBol, Library().bols), SourceError);
}

} // namespace
