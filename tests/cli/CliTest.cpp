// velora-cli as a user runs it: exit statuses, messages and what each subcommand writes.

#include "interfaces/framework/DataPaths.h"
#include "interfaces/sharedtab/Instruments.h"
#include "scorekit/accompaniment/AccompanimentDocument.h"
#include "scorekit/document/CompositionFile.h"
#include "scorekit/midi/SmfReader.h"
#include "scorekit/options/ComposerOptions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// What one run of the program left behind: its exit status and the complete text of both output
// streams.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Each test gets a temporary folder, writes its input there and runs the built program through
// Invoke as a separate process. Results are judged by exit status, printed text and the files
// written, which are read back with the project's own readers. In these tests status 1 stands for
// input that cannot be loaded and 2 for a wrong command line.
class Cli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test processes running side by side out of each other's
        // folders.
        m_dir = fs::temp_directory_path() / ("velora-cli-test-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        ASSERT_TRUE(LoadInstruments());
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    // The arguments go to the shell as they are, so spaces separate them and a path containing one
    // would be split.
    CliRun Invoke(const std::string& args) const
    {
        const std::string errPath = Path("stderr.txt");
        // popen hands back standard output alone, so the error text takes the way round through a
        // file.
        const std::string command = std::string(VELORA_CLI) + " " + args + " 2>" + errPath;
        CliRun run{};
        FILE* pipe = ::popen(command.c_str(), "r");
        std::array<char, 4096> buffer{};
        // Reading goes on to the end of the output before pclose waits, so a long output cannot
        // fill the pipe and block the program.
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
            run.out.append(buffer.data(), n);
        run.status = WEXITSTATUS(::pclose(pipe));
        std::ifstream err(errPath);
        run.err.assign(std::istreambuf_iterator<char>(err), {});
        return run;
    }

    void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) const
    {
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the program is started.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }

    // A small composition: a harmonium phrase and an empty tabla track, looping over one cycle.
    std::string WriteDemo() const
    {
        CVLFileInfo info;
        info.m_title = "Yaman lehra";
        info.m_beatsPerCycle = 16;
        // 16 beats of 768 ticks, 12,288 in all; the MIDI export is expected to mark this time.
        info.m_loopEnd = 16 * 768;
        TrackList tracks;
        tracks.push_back(std::make_unique<CTrack>(BYTE{0}, instrumentID{12}, std::string("Harmonium")));
        auto part = std::make_unique<CTimedMusPart>(0u, 1u, instrumentID{12});
        part->AddNote(std::make_unique<CNote>(MidiNote{61}, 0, 768, BYTE{100}));
        part->AddNote(std::make_unique<CNote>(MidiNote{63}, 768, 768, BYTE{90}));
        tracks[0]->AddMusPart(std::move(part));
        // This track gets no part, so the tests also cover a track without notes.
        tracks.push_back(std::make_unique<CTrack>(BYTE{1}, instrumentID{20}, std::string("Tabla")));
        const std::string path = Path("demo.vlc");
        WriteBytes(path, WriteComposition(info, tracks));
        return path;
    }

    fs::path m_dir;
};

TEST_F(Cli, InfoJsonHoldsEveryStoredField)
{
    const CliRun run = Invoke("info --json " + WriteDemo());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["header"]["magic"], 0xAAAA);
    EXPECT_EQ(json["header"]["version"], 100);
    EXPECT_EQ(json["info"]["title"], "Yaman lehra");
    EXPECT_EQ(json["info"]["numTracks"], 2);
    EXPECT_EQ(json["info"]["reserved"].size(), 124u);
    // The counts are asserted before indexing, because reading a missing element of a const json
    // array is undefined.
    ASSERT_EQ(json["tracks"].size(), 2u);
    const auto& notes = json["tracks"][0]["parts"][0]["notes"];
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1]["note"], 63);
    EXPECT_EQ(notes[1]["start"], 768);
    // Octaves are counted so that key 60 is C5: 63 is 5 * 12 + 3, three semitones above it.
    EXPECT_EQ(notes[1]["name"], "D#5");
    EXPECT_EQ(json["tracks"][1]["instrument"], 20);
}

TEST_F(Cli, ConvertWritesWhatTheComposerSaves)
{
    const std::string demo = WriteDemo();
    ASSERT_EQ(Invoke("convert " + demo + " " + Path("copy.vlc")).status, 0);
    // Both files are read in binary and compared whole, so a single differing byte fails the test.
    std::ifstream a(demo, std::ios::binary), b(Path("copy.vlc"), std::ios::binary);
    const std::string original(std::istreambuf_iterator<char>(a), {});
    const std::string copy(std::istreambuf_iterator<char>(b), {});
    EXPECT_EQ(original, copy);
}

TEST_F(Cli, ExportMidiWritesOneTrackOrAll)
{
    const std::string demo = WriteDemo();
    ASSERT_EQ(Invoke("export-midi " + demo + " " + Path("one.mid") + " --track 0").status, 0);
    const auto one = ReadSmfFile(Path("one.mid"));
    ASSERT_TRUE(one);
    // The conductor track comes on top of the one asked for.
    EXPECT_EQ(one->tracks.size(), 2u);
    EXPECT_EQ(one->eotMarkerTime, 16u * 768u);

    ASSERT_EQ(Invoke("export-midi " + demo + " " + Path("all.mid")).status, 0);
    const auto all = ReadSmfFile(Path("all.mid"));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->tracks.size(), 3u); // conductor + two tracks

    const CliRun missing = Invoke("export-midi " + demo + " " + Path("x.mid") + " --track 5");
    // Tracks are numbered from 0 and the demo has two. A number beyond them counts as a usage
    // error, although the file itself loads.
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("no track 5"), std::string::npos);
}

TEST_F(Cli, FilesThatFailToLoadExitWithTheirMessage)
{
    const std::string damaged = Path("damaged.vlc");
    // The mark and version 100 are right, but one byte follows where the composition's details
    // should begin.
    std::vector<std::uint8_t> bytes = {0xAA, 0xAA, 100, 0, 0, 0, 0x05};
    WriteBytes(damaged, bytes);
    const CliRun run = Invoke("info " + damaged);
    EXPECT_EQ(run.status, 1);
    // The whole error output is compared, so nothing else may be printed there.
    EXPECT_EQ(run.err, damaged + " is not a valid Velora file\n");

    const std::string foreign = Path("foreign.vlc");
    // Here the opening mark itself is wrong.
    WriteBytes(foreign, {0x12, 0x34, 100, 0, 0, 0});
    EXPECT_EQ(Invoke("info " + foreign).status, 1);
    EXPECT_EQ(Invoke("info " + Path("absent.vlc")).status, 1);
    EXPECT_EQ(Invoke("convert " + damaged + " " + Path("out.vlc")).status, 1);
    // A failed conversion must not leave an output file behind.
    EXPECT_FALSE(fs::exists(Path("out.vlc")));
}

TEST_F(Cli, RenderWritesTheSoundOfTheLoop)
{
    const std::string demo = WriteDemo();
    const CliRun run = Invoke("render " + demo + " " + Path("demo.wav") + " --rate 22050");
    ASSERT_EQ(run.status, 0) << run.err;
    // One 16-beat cycle at 120 beats per minute is 8 seconds; the file holds at least that much sound.
    EXPECT_GT(fs::file_size(Path("demo.wav")), 8u * 22050u * 2u);
    // A rate out of range is a usage error, while a missing input below is a load failure.
    EXPECT_EQ(Invoke("render " + demo + " " + Path("x.wav") + " --rate 5").status, 2);
    EXPECT_EQ(Invoke("render " + Path("absent.vlc") + " " + Path("x.wav")).status, 1);
}

TEST_F(Cli, UsageErrorsExitWith2)
{
    // In turn: no subcommand, no file, an unknown subcommand and a negative track number.
    EXPECT_EQ(Invoke("").status, 2);
    EXPECT_EQ(Invoke("info").status, 2);
    EXPECT_EQ(Invoke("frobnicate x").status, 2);
    EXPECT_EQ(Invoke("export-midi a b --track -1").status, 2);
}

TEST_F(Cli, OptionsFilesAreKnownByNameAndReadAsTheirProgramReadsThem)
{
    ComposerOptions options(Path("parts/"));
    // Differs from the default of 3072 seen below, so the number printed must have come from the
    // file.
    options.m_cursorStepFast = 1536;
    WriteBytes(Path("VLOpt.opt"), SerializeComposerOptions(options));
    const CliRun run = Invoke("info --json " + Path("VLOpt.opt"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["cursorStepFast"], 1536);

    // The player's options under the composer's name: a foreign version gives the composer's defaults.
    fs::create_directories(m_dir / "other");
    // It needs its own folder because the name has to stay VLOpt.opt for the file to be
    // recognised.
    WriteBytes(Path("other/VLOpt.opt"), {0xAA, 0xAA, 108, 0, 0, 0, 1, 0, 0, 0, 0});
    const CliRun foreign = Invoke("info --json " + Path("other/VLOpt.opt"));
    // Falling back to defaults is not an error, so the status is still 0.
    ASSERT_EQ(foreign.status, 0) << foreign.err;
    EXPECT_EQ(nlohmann::json::parse(foreign.out)["cursorStepFast"], 3072);
}

TEST_F(Cli, AccompanimentInfoListsItsChannels)
{
    AccompanimentDocument document(Path(""));
    document.m_rootFolder = m_dir.string() + "/";
    document.m_tempo = 96.0f;
    WriteBytes(Path("practice.vla"), document.Serialize());
    const CliRun run = Invoke("info --json " + Path("practice.vla"));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["header"]["version"], 103);
    // 96 is exact in a float, so it equals the parsed double.
    EXPECT_EQ(json["tempo"], 96.0);
    // No channel was set up above: a new document already has three, the last with instrument 7.
    ASSERT_EQ(json["channels"].size(), 3u);
    EXPECT_EQ(json["channels"][2]["instrument"], 7);
}

} // namespace
