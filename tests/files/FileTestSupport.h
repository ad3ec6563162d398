#pragma once
// What the file tests share: an instrument table installed for each test, a recording message sink,
// a private temporary folder, and a builder of stored bytes written value by value from the record
// tables, so that expected bytes never come from the writer under test.

#include "interfaces/sharedtab/Instruments.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/StoredBytes.h"
#include "tests/support/TestInstruments.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The values of a stored composition information record, in the order of its table.
struct InfoValues {
    std::int32_t numTracks = 0;
    float tempo = 120.0f;
    std::int32_t ticksPerBeat = 768;
    std::string title = "Song";
    std::string author = "Me";
    std::string company = "Co";
    std::string copyright = "(c)";
    std::string comments = "";
    std::int32_t loopStart = 0;
    std::int32_t loopEnd = 0;
    std::uint8_t key = 61;
    std::int32_t beatsPerCycle = 4;
    std::string taalName = "Default";
    float tanpuraTempo = 120.0f;
    std::uint8_t reservedFill = 0; // every stored reserved byte
};

inline StoredBytes& AppendInfo(StoredBytes& b, const InfoValues& v)
{
    b.i32(v.numTracks).f32(v.tempo).i32(v.ticksPerBeat);
    b.str(v.title).str(v.author).str(v.company).str(v.copyright).str(v.comments);
    b.i32(v.loopStart).i32(v.loopEnd).u8(v.key).i32(v.beatsPerCycle).str(v.taalName).f32(v.tanpuraTempo);
    for (int i = 0; i < 124; ++i)
        b.u8(v.reservedFill);
    return b;
}

// A stroke and a bol of a taal file, as their tables give them.
struct SoundValues {
    std::string name = "Na";
    std::int32_t soundId = 12;
    std::uint8_t kit = 0;
    float level = 0.0f;
};
struct BolValues {
    std::string name = "Dha";
    float beats = 1.0f;
    SoundValues soundA{"Ge", 13, 0, 0.0f};
    SoundValues soundB{"Na", 12, 0, 0.0f};
    std::int32_t unused1 = 0;
    std::int32_t unused2 = 0;
};

inline StoredBytes& AppendSound(StoredBytes& b, const SoundValues& s)
{
    return b.str(s.name).i32(s.soundId).u8(s.kit).f32(s.level);
}

// A CTaal record: name, the unused value, beats, then the bols as an object list of "CBol2", whose
// class takes index 1 and whose objects take 2, 3, ...
inline StoredBytes& AppendTaal(StoredBytes& b, const std::string& name, float beats, const std::vector<BolValues>& bols)
{
    b.str(name).i32(0).f32(beats).u16(static_cast<std::uint16_t>(bols.size()));
    for (std::size_t i = 0; i < bols.size(); ++i) {
        if (i == 0)
            b.newClass("CBol2");
        else
            b.classRef(1);
        const BolValues& bol = bols[i];
        b.str(bol.name).i32(bol.unused2).f32(bol.beats).i32(bol.unused1);
        AppendSound(b, bol.soundB);
        AppendSound(b, bol.soundA);
    }
    return b;
}

inline std::vector<std::uint8_t> TaalFile(const std::string& name, float beats, const std::vector<BolValues>& bols)
{
    StoredBytes b;
    b.header(3);
    return AppendTaal(b, name, beats, bols).get();
}

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velora-files-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        m_path = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string operator/(std::string_view name) const { return (m_path / name).string(); }
    const std::filesystem::path& path() const { return m_path; }
    // The names of the entries of the folder.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::filesystem::path m_path;
};

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every test gets the small test instrument table (tests/support/TestInstruments.h)
// and a sink that records what the library shows.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallTestInstruments());
    }

    RecordingMessageSink messages;
};
