#pragma once
// What the file tests share: an instrument table installed for each test, a recording message sink,
// a private temporary folder, and a builder of stored bytes written value by value from the record
// tables, so that expected bytes never come from the writer under test.

#include "interfaces/sharedtab/Instruments.h"
#include "tests/support/RecordingMessageSink.h"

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

// Little-endian stored values, appended in order.
class StoredBytes {
public:
    StoredBytes& u8(std::uint8_t v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    StoredBytes& u16(std::uint16_t v) { return u8(static_cast<std::uint8_t>(v)).u8(static_cast<std::uint8_t>(v >> 8)); }
    StoredBytes& i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }
    StoredBytes& u32(std::uint32_t v) { return u16(static_cast<std::uint16_t>(v)).u16(static_cast<std::uint16_t>(v >> 16)); }
    StoredBytes& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    StoredBytes& f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
    StoredBytes& f64(double v)
    {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        return u32(static_cast<std::uint32_t>(bits)).u32(static_cast<std::uint32_t>(bits >> 32));
    }
    // An archive string shorter than 255 bytes: its length byte, then its Windows-1252 characters.
    StoredBytes& str(std::string_view s)
    {
        u8(static_cast<std::uint8_t>(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    StoredBytes& zeros(std::size_t n)
    {
        m_bytes.insert(m_bytes.end(), n, 0);
        return *this;
    }
    // The file header: magic 0xAAAA, then the version.
    StoredBytes& header(std::uint32_t version, std::uint16_t magic = 0xAAAA) { return u16(magic).u32(version); }
    // The tag of a class met for the first time: 0xFFFF, the schema, the name's length, the name.
    StoredBytes& newClass(std::string_view name, std::uint16_t schema = 0)
    {
        u16(0xFFFF).u16(schema).u16(static_cast<std::uint16_t>(name.size()));
        m_bytes.insert(m_bytes.end(), name.begin(), name.end());
        return *this;
    }
    // The tag of a class already met, by its archive index.
    StoredBytes& classRef(std::uint16_t index) { return u16(static_cast<std::uint16_t>(0x8000 | index)); }
    StoredBytes& append(const std::vector<std::uint8_t>& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }

    std::size_t size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& get() const { return m_bytes; }
    operator std::span<const std::uint8_t>() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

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

// Every test gets a known instrument table (12 harmonium, 20 tabla, 21 pakhawaj, 11 and 7 tanpuras)
// and a sink that records what the library shows.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadInstrumentsFromJson(R"({"version": 1, "instruments": [
            {"id": 11, "name": "Tanpura", "nameResource": 42018, "mode": 2, "bankMSB": 0, "bankLSB": 0,
             "sampleSet": "", "sfBank": 0, "sfPreset": 0, "gmBank": 0, "gmPreset": 0},
            {"id": 12, "name": "Harmonium", "nameResource": 42019, "mode": 0, "bankMSB": 0, "bankLSB": 0,
             "sampleSet": "", "sfBank": 0, "sfPreset": 0, "gmBank": 0, "gmPreset": 0},
            {"id": 20, "name": "Tabla", "nameResource": 0, "mode": 1, "bankMSB": 0, "bankLSB": 0,
             "sampleSet": "", "sfBank": 0, "sfPreset": 0, "gmBank": 0, "gmPreset": 0},
            {"id": 21, "name": "Pakhawaj", "nameResource": 0, "mode": 1, "bankMSB": 0, "bankLSB": 0,
             "sampleSet": "", "sfBank": 0, "sfPreset": 0, "gmBank": 0, "gmPreset": 0},
            {"id": 7, "name": "Tanpura Female", "nameResource": 0, "mode": 2, "bankMSB": 0, "bankLSB": 0,
             "sampleSet": "", "sfBank": 0, "sfPreset": 0, "gmBank": 0, "gmPreset": 0}]})"));
    }

    RecordingMessageSink messages;
};
