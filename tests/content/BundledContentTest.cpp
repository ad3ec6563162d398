// Every file the build stages: it loads through the suite's own readers without a message, and it is
// what the sources say.

#include "ContentTestSupport.h"
#include "tests/support/RecordingMessageSink.h"
#include "scorekit/accompaniment/AccompanimentDocument.h"
#include "scorekit/document/CompositionDocument.h"
#include "scorekit/document/FileIO.h"
#include "tools/contentgen/ContentWriter.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;

namespace {

using content_test::DataFolder;
using content_test::Library;
using content_test::ScratchFolder;

fs::path Precomposed() { return DataFolder() / kPrecomposedFolder; }

// An unreadable file ends the calling test with an exception that names the path and the reason,
// so callers use the composition without a check of their own.
Composition Read(const fs::path& path)
{
    std::string error;
    const auto bytes = ReadWholeFile(path.string(), error);
    if (!bytes)
        throw std::runtime_error(path.string() + ": " + error);
    return ReadComposition(*bytes);
}

std::vector<fs::path> FilesUnder(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    // A directory is walked in no fixed order, so the list is sorted; two lists of the same files
    // can then be compared with ==.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(BundledContent, EveryCompositionAndTaalFileOpensInTheComposerWithoutAMessage)
{
    Library(); // loads the instrument table
    int opened = 0;
    for (const fs::path& root : {Precomposed(), DataFolder() / kDemoFolder}) {
        for (const fs::path& path : FilesUnder(root)) {
            if (path.extension() == ".vla")
                continue;
            // A new sink and document for each file, so a message or a leftover track cannot be
            // counted against the next one.
            RecordingMessageSink sink;
            CompositionDocument document;
            EXPECT_EQ(document.Open(path.string()), CompositionDocument::OpenResult::kLoaded) << path;
            // front() is evaluated only when the expectation fails, and then there is at least one
            // message.
            EXPECT_TRUE(sink.Messages().empty()) << path << ": " << sink.Messages().front().text;
            EXPECT_GT(document.GetNumTracks(), 0) << path;
            ++opened;
        }
    }
    // Without a lower bound, empty folders would pass, since the loops would check nothing.
    EXPECT_GE(opened, 40);
}

TEST(BundledContent, EveryInstrumentOfTheTableHasItsFolder)
{
    Library();
    for (const INSTRUMENT& instrument : instruments())
        EXPECT_TRUE(fs::is_directory(Precomposed() / instrument.name)) << instrument.name;
}

// The width and height of a PNG file, from its header.
std::pair<int, int> PngSize(const fs::path& path)
{
    std::string error;
    const auto bytes = ReadWholeFile(path.string(), error);
    // Width and height are the first two fields of the header chunk, after 8 signature bytes and 8
    // bytes of chunk length and type, so 24 bytes are needed. A file that fails the test gives 0
    // by 0, which matches no expected size.
    if (!bytes || bytes->size() < 24 || (*bytes)[1] != 'P' || (*bytes)[2] != 'N' || (*bytes)[3] != 'G')
        return {0, 0};
    // PNG numbers have their highest byte first: 0, 0, 0, 128 reads as 128.
    const auto word = [&](std::size_t at) {
        return int((*bytes)[at]) << 24 | int((*bytes)[at + 1]) << 16 | int((*bytes)[at + 2]) << 8 | int((*bytes)[at + 3]);
    };
    return {word(16), word(20)};
}

TEST(BundledContent, EveryInstrumentOfTheTableHasItsTwoPicturesAndThereIsTheUnsupportedOne)
{
    Library();
    const fs::path images = DataFolder() / "images";
    for (const INSTRUMENT& instrument : instruments()) {
        EXPECT_EQ(PngSize(images / (instrument.name + "_small.png")), std::make_pair(64, 64)) << instrument.name;
        EXPECT_EQ(PngSize(images / (instrument.name + "_big.png")), std::make_pair(128, 128)) << instrument.name;
        EXPECT_TRUE(fs::is_regular_file(fs::path(VELORA_IMAGE_SOURCES) / (instrument.name + ".svg"))) << instrument.name;
    }
    EXPECT_EQ(PngSize(images / "unsupported.png"), std::make_pair(128, 128));
}

// The folder of the percussion instrument that plays the taals of `kit`.
std::string KitFolder(const Kit& kit) { return kit.number == kTablaKit.number ? "Tabla" : "Pakhawaj"; }
// The number that a kit's tracks carry as their instrument. Like KitFolder(), it takes any kit
// other than the tabla for the pakhawaj, so a third kit needs both changed.
instrumentID KitInstrument(const Kit& kit) { return kit.number == kTablaKit.number ? 20 : 21; }

TEST(BundledContent, TaalFilesBecomeOneTrackCompositionsOfTheirTaal)
{
    const ContentLibrary& library = Library();
    ASSERT_GE(library.taals.size(), 27u);
    for (const TaalSource& taal : library.taals) {
        const std::string folder = KitFolder(*taal.kit);
        const Composition file = Read(Precomposed() / folder / (taal.name + ".tal"));
        // The size is asserted because front() below would be undefined on an empty list.
        ASSERT_EQ(file.tracks.size(), 1u) << taal.name;
        EXPECT_EQ(file.info.m_title, taal.name);
        EXPECT_EQ(file.info.m_beatsPerCycle, taal.GetBeats());
        // The beats are part of the taal's name, as in "Tritaal (16)", the form the composer's
        // taal list uses.
        EXPECT_EQ(file.info.m_taalName, taal.name + " (" + std::to_string(taal.GetBeats()) + ")");
        const CTrack& track = *file.tracks.front();
        EXPECT_EQ(track.GetLength(), taal.GetBeats() * kTicksPerBeat) << taal.name;
        EXPECT_EQ(track.m_parts.size(), taal.theka.elements.size()) << taal.name << ": one part per bol";
        EXPECT_EQ(track.m_instrument, KitInstrument(*taal.kit)) << folder << "/" << taal.name;

        // The theka composition holds the same track at the taal's tempo, looping over the cycle.
        const Composition theka = Read(Precomposed() / folder / (taal.name + " theka.vlc"));
        ASSERT_EQ(theka.tracks.size(), 1u);
        EXPECT_EQ(theka.tracks.front()->GetNumNotes(), track.GetNumNotes());
        EXPECT_EQ(theka.tracks.front()->GetLength(), taal.GetBeats() * kTicksPerBeat) << folder << "/" << taal.name;
        EXPECT_EQ(theka.tracks.front()->m_instrument, track.m_instrument) << folder << "/" << taal.name;
        EXPECT_EQ(theka.info.m_tempo, taal.tempo);
        EXPECT_EQ(theka.info.m_loopStart, 0);
        // The loop ends where the track does, so the cycle repeats with no gap and no cut.
        EXPECT_EQ(theka.info.m_loopEnd, track.GetLength());
        EXPECT_EQ(theka.info.m_taalName, file.info.m_taalName);
    }
    // The taals the composer's information view lists, and more, on both drums; the dhrupad taals on
    // the pakhawaj alone.
    for (const char* name : {"Tritaal", "Ektaal", "Rupak", "Zaptaal", "Bhajani", "Dadra", "Matta Taal", "Pancham Swari",
                             "Chaar Taal Ki Sawari", "Ada Choutaal", "Keherwa", "Deepchandi"}) {
        EXPECT_NO_THROW(library.FindTaal(name, kTablaKit)) << name;
        EXPECT_NO_THROW(library.FindTaal(name, kPakhawajKit)) << name;
    }
    for (const char* name : {"Chautaal", "Dhamar", "Sultaal"})
        EXPECT_NO_THROW(library.FindTaal(name, kPakhawajKit)) << name;
}

TEST(BundledContent, TheTablaAndPakhawajFoldersHoldTheTaalFileAndThekaOfEachOfTheirTaalsAndNothingElse)
{
    const ContentLibrary& library = Library();
    for (const Kit* kit : {&kTablaKit, &kPakhawajKit}) {
        std::vector<fs::path> expected;
        for (const TaalSource& taal : library.taals) {
            if (taal.kit->number != kit->number)
                continue;
            expected.push_back(Precomposed() / KitFolder(*kit) / (taal.name + ".tal"));
            expected.push_back(Precomposed() / KitFolder(*kit) / (taal.name + " theka.vlc"));
        }
        // FilesUnder() returns sorted paths, so the expected ones are sorted too. Equality then
        // catches a missing file as well as an extra one, in subfolders too.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesUnder(Precomposed() / KitFolder(*kit)), expected) << KitFolder(*kit);
    }
}

// Lehras and drones loop seamlessly: whole cycles from tick 0, loop points on their ends.
void ExpectWholeCycles(const Composition& composition, const fs::path& path)
{
    const int cycle = composition.info.m_beatsPerCycle * kTicksPerBeat;
    int length = 0;
    // The longest track sets the length; a shorter one is not noticed here.
    for (const auto& track : composition.tracks)
        length = std::max(length, track->GetLength());
    // A cycle of 0 would make the % below a division by zero. ASSERT leaves only this helper, so
    // the calling test goes on after a failure.
    ASSERT_GT(cycle, 0) << path;
    EXPECT_GT(length, 0) << path;
    EXPECT_EQ(length % cycle, 0) << path << ": " << length << " ticks in cycles of " << cycle;
    EXPECT_EQ(composition.info.m_loopStart, 0) << path;
    EXPECT_EQ(composition.info.m_loopEnd, length) << path;
}

TEST(BundledContent, LehrasAreWholeCyclesOfTheirTaalAtItsTempo)
{
    const ContentLibrary& library = Library();
    std::map<std::string, int> lehrasByTaal;
    for (const LehraSource& lehra : library.lehras) {
        const TaalSource& taal = library.FindTaal(lehra.taal);
        // Counts each lehra once, however many instruments it is written for.
        ++lehrasByTaal[taal.name];
        ASSERT_FALSE(lehra.instruments.empty());
        for (const std::string& instrument : lehra.instruments) {
            const fs::path path = Precomposed() / instrument / (lehra.title + ".vlc");
            const Composition composition = Read(path);
            ExpectWholeCycles(composition, path);
            EXPECT_EQ(composition.info.m_beatsPerCycle, taal.GetBeats());
            EXPECT_EQ(composition.info.m_tempo, taal.tempo) << "plays in step with the theka";
            ASSERT_EQ(composition.tracks.size(), 1u);
            // One name serves as the folder and as the track's instrument, so a file in the wrong
            // folder shows here.
            EXPECT_EQ(GetInstrumentName(composition.tracks.front()->m_instrument), instrument);
            EXPECT_EQ(composition.tracks.front()->m_mode, kModeMelody);
        }
        // Every lehra has to be there for the harmonium, whatever other instruments it names.
        EXPECT_NE(std::find(lehra.instruments.begin(), lehra.instruments.end(), "Harmonium"), lehra.instruments.end());
    }
    // operator[] gives 0 for a taal without a lehra, so it fails the check instead of throwing.
    for (const char* taal : {"Tritaal", "Ektaal", "Rupak", "Zaptaal"})
        EXPECT_GE(lehrasByTaal[taal], 1) << taal;
}

TEST(BundledContent, TanpuraDronesInThreeTuningsRepeatWholeRounds)
{
    const ContentLibrary& library = Library();
    for (const char* instrument : {"Tanpura", "Tanpura Female"}) {
        for (const char* tuning : {"Pa-Sa-Sa-Sa", "Ma-Sa-Sa-Sa", "Ni-Sa-Sa-Sa"}) {
            const fs::path path = Precomposed() / instrument / (std::string("Tanpura drone ") + tuning + ".vlc");
            const Composition drone = Read(path);
            ExpectWholeCycles(drone, path);
            ASSERT_EQ(drone.tracks.size(), 1u);
            const CTrack& track = *drone.tracks.front();
            EXPECT_EQ(track.m_mode, kModeTanpura);
            // Four strings: the first a fourth, fifth or semitone below Sa, then Sa, Sa and the low Sa.
            const auto& notes = track.m_parts.front()->m_notes;
            ASSERT_EQ(notes.size(), 4u);
            // The second string is the reference: with Sa at 61 the last string is 49, an octave
            // lower.
            const int sa = notes[1]->m_note;
            EXPECT_EQ(notes[2]->m_note, sa);
            EXPECT_EQ(notes[3]->m_note, sa - 12);
            const int first = sa - notes[0]->m_note;
            // In semitones below Sa: Pa 5, Ma 7, Ni 1. With Sa at 61 the first string is 56, 54 or
            // 60.
            EXPECT_EQ(first, std::string(tuning) == "Pa-Sa-Sa-Sa" ? 5 : std::string(tuning) == "Ma-Sa-Sa-Sa" ? 7 : 1);
            // Modulo 12 leaves the octave out, so a key of 61 agrees with a Sa of 49: both give 1.
            EXPECT_EQ(drone.info.m_key % 12, sa % 12);
        }
    }
    // The names above are written out by hand; this fails when the source gains a tuning they do
    // not cover.
    EXPECT_EQ(library.drone.tunings.size(), 3u);
}

TEST(BundledContent, TheDemoPlaysLehraThekaAndDroneTogetherOverWholeCycles)
{
    Library();
    const fs::path path = DataFolder() / kDemoFolder / "Demo.vlc";
    const Composition demo = Read(path);
    ExpectWholeCycles(demo, path);
    ASSERT_EQ(demo.tracks.size(), 3u);
    // The tracks come as lehra, theka and drone; 20 is the number KitInstrument() gives for the
    // tabla.
    EXPECT_EQ(demo.tracks[0]->m_instrument, 12);
    EXPECT_EQ(demo.tracks[1]->m_instrument, 20);
    EXPECT_EQ(demo.tracks[2]->m_instrument, 11);
    // ExpectWholeCycles() takes its length from the longest track alone, so each one is held to
    // the loop's end here.
    for (const auto& track : demo.tracks)
        EXPECT_EQ(track->GetLength(), demo.info.m_loopEnd) << track->m_name << " runs the whole loop";
    EXPECT_EQ(demo.info.m_title, "Tritaal with a lehra in Raag Yaman");
    EXPECT_EQ(demo.info.m_author, "Velora");
    EXPECT_EQ(demo.info.m_taalName, "Tritaal (16)");
    EXPECT_EQ(demo.info.m_key, 61);
    EXPECT_EQ(demo.info.m_copyright, "Copyright \xC2\xA9" "2026 Velora");
}

TEST(BundledContent, TheDemoAccompanimentPlaysThreeBundledFilesFromItsOwnRootFolder)
{
    Library();
    RecordingMessageSink sink;
    // The root folder given here names no real folder, so the valid one found below must have come
    // from the file.
    AccompanimentDocument accompaniment("/nowhere/");
    ASSERT_TRUE(accompaniment.Read((DataFolder() / kDemoFolder / "Demo.vla").string(), "/nowhere/"));
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_TRUE(fs::is_directory(accompaniment.m_rootFolder)) << accompaniment.m_rootFolder;
    const int kinds[] = {kModeMelody, kModePercussion, kModeTanpura};
    for (std::size_t i = 0; i < 3; ++i) {
        const CAccompanyChannel& channel = *accompaniment.m_channels[i];
        EXPECT_EQ(channel.m_kind, kinds[i]);
        ASSERT_TRUE(fs::is_regular_file(channel.m_filePath)) << channel.m_filePath;
        // A file lies at root/instrument/file, so two steps up give the root. The root folder ends
        // in a slash, and parent_path() takes just that off: "/a/b/" becomes "/a/b".
        EXPECT_EQ(fs::path(channel.m_filePath).parent_path().parent_path(), fs::path(accompaniment.m_rootFolder).parent_path());
        // The player lists the files of the instrument folder; each holds exactly the demo's file.
        EXPECT_EQ(FilesUnder(fs::path(channel.m_filePath).parent_path()).size(), 1u);
        EXPECT_GT(Read(channel.m_filePath).tracks.size(), 0u);
    }
}

TEST(BundledContent, TheGeneratorWritesTheSameBytesEveryTimeAndTheBuildStagedThem)
{
    const ContentLibrary& library = Library();
    // Two runs into separate folders: content that depends on the run or on the folder would make
    // the files differ.
    ScratchFolder first;
    ScratchFolder second;
    WriteContent(library, first.Path());
    WriteContent(library, second.Path());
    const std::vector<fs::path> files = FilesUnder(first.Path());
    // Equal counts, together with the match by relative path below, mean that both runs wrote the
    // same set of files.
    ASSERT_EQ(files.size(), FilesUnder(second.Path()).size());
    std::string error;
    for (const fs::path& file : files) {
        const fs::path relative = fs::relative(file, first.Path());
        const auto bytes = ReadWholeFile(file.string(), error);
        ASSERT_TRUE(bytes) << error;
        // The accompaniment holds full paths, so it differs with the folder it was written to.
        if (relative.filename() == "Demo.vla") {
            EXPECT_EQ(*bytes, MakeDemoAccompaniment(library, first.Path()));
            continue;
        }
        // `bytes` holds a value here, so a file missing on the other side, which reads as no
        // value, fails the comparison.
        EXPECT_EQ(bytes, ReadWholeFile((second.Path() / relative).string(), error)) << relative;
        EXPECT_EQ(bytes, ReadWholeFile((DataFolder() / relative).string(), error)) << relative;
    }
    EXPECT_EQ(ReadWholeFile((DataFolder() / kDemoFolder / "Demo.vla").string(), error),
              MakeDemoAccompaniment(library, DataFolder()));
}

} // namespace
