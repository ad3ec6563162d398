/*
 * Checks how the instrument table is loaded, looked up, validated and saved. LoadInstruments
 * chooses between the user's copy in the config folder and the bundled table, while
 * LoadInstrumentsFromJson takes text directly. Both fill one table that the lookups read and that
 * outlives a single test, so the tests load what they need before asking anything. The fixture
 * gives the tests a config folder of their own, so the real one is never touched.
 */
#include "interfaces/framework/DataPaths.h"
#include "interfaces/sharedtab/Instruments.h"
#include "tests/support/RecordingMessageSink.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using nlohmann::json;

// Builds a complete record, valid as long as id, name and mode are. id and mode are plain ints so
// that the fault cases can pass values such as 128, -1 or 3.
json Record(int id, const std::string& name, int mode)
{
    return {{"id", id},       {"name", name},   {"nameResource", 0},     {"mode", mode},
            {"bankMSB", 0},   {"bankLSB", 0},   {"sampleSet", "a.sf2"}, {"sfBank", 0},
            {"sfPreset", id}, {"gmBank", 0},    {"gmPreset", 0}};
}

// The smallest valid table: the five instruments the programs rely on.
json MinimalTable()
{
    // The order matters: lookups expect Tabla at index 3, and the fault cases change records by
    // position, such as index 4 for Pakhawaj.
    return {{"version", 1},
            {"instruments",
             {Record(7, "Drone", 2), Record(11, "Tanpura", 2), Record(12, "Harmonium", 0), Record(20, "Tabla", 1),
              Record(21, "Pakhawaj", 1)}}};
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    // The fixture's folder starts empty, so velora has to be made before the copy can be written.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Points the user's config folder at a fresh temporary folder; the bundled table is the build's, which
// ctest names in VELORA_DATA_DIR.
class InstrumentFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/velora-instruments-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // Copied into a string before setenv, which may invalidate the pointer from getenv.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            m_oldConfig = old;
        setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
        // The path where the programs look for the user's copy once XDG_CONFIG_HOME is m_root.
        m_userCopy = m_root / "velora" / "instruments.json";
    }
    void TearDown() override
    {
        // An empty value counts as unset in the folder lookup, so one string is enough to remember
        // both.
        if (m_oldConfig.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
        std::filesystem::remove_all(m_root);
    }

    std::filesystem::path m_root;
    std::filesystem::path m_userCopy;
    std::string m_oldConfig;
};

TEST_F(InstrumentFiles, BundledTableHoldsTheSuitesInstruments)
{
    ASSERT_TRUE(LoadInstruments());
    EXPECT_EQ(GetInstrumentName(11), "Tanpura");
    EXPECT_EQ(GetInstrumentName(12), "Harmonium");
    EXPECT_EQ(GetInstrumentName(20), "Tabla");
    EXPECT_EQ(GetMode(7), kModeTanpura);
    EXPECT_EQ(GetMode(21), kModePercussion);
    // The old entry shows that GetInstrList replaces the list instead of adding to it.
    std::vector<std::string> names{"left over"};
    GetInstrList(kModePercussion, names);
    EXPECT_EQ(names, (std::vector<std::string>{"Tabla", "Pakhawaj", "Dholak", "Manjeera"}));
    GetInstrList(kModeTanpura, names);
    EXPECT_EQ(names, (std::vector<std::string>{"Tanpura", "Tanpura Female"}));
    // No instrument can have mode 3, so the list must come back empty, with the earlier names
    // gone.
    GetInstrList(3, names);
    EXPECT_TRUE(names.empty());
    for (const char* name : {"Sitar", "Sarod", "Santoor", "Shehnai", "Bansuri"})
        EXPECT_GE(FindInstrument(std::string(name)), 0) << name;
}

TEST_F(InstrumentFiles, LookupsByIdentifierAndName)
{
    ASSERT_TRUE(LoadInstrumentsFromJson(MinimalTable().dump()));
    ASSERT_EQ(numInstruments(), 5);
    // The argument type picks the overload: a BYTE searches by id, a string by name. Both return
    // an index into instruments(), not an id, so id 20 gives 3.
    EXPECT_EQ(FindInstrument(BYTE{20}), 3);
    EXPECT_EQ(instruments()[FindInstrument(BYTE{20})].id, 20);
    EXPECT_EQ(FindInstrument(std::string("Tabla")), 3);
    EXPECT_EQ(FindInstrument(std::string("tABLA")), 3); // typed names match in any case
    EXPECT_EQ(FindInstrument(std::string("Tabl")), -1);
    EXPECT_EQ(FindInstrument(std::string("")), -1);
    EXPECT_EQ(FindInstrument(BYTE{99}), -1);
    EXPECT_FALSE(IsInstrumentValid(99));
    EXPECT_TRUE(IsInstrumentValid(7));
    // An unknown id gives an empty name and the melody mode, so only IsInstrumentValid or
    // FindInstrument tells it from a real melody instrument.
    EXPECT_EQ(GetInstrumentName(99), "");
    EXPECT_EQ(GetMode(99), kModeMelody);
}

TEST_F(InstrumentFiles, InvalidTablesAreRejectedAndChangeNothing)
{
    // Each entry makes one change to a fresh minimal table, so a refusal can only come from that
    // change. TABLA counts as a repeat of Tabla because lookups by name ignore case.
    const std::vector<std::pair<const char*, std::function<void(json&)>>> faults = {
        {"not an object", [](json& t) { t = json::array(); }},
        {"no list", [](json& t) { t.erase("instruments"); }},
        {"list not an array", [](json& t) { t["instruments"] = 3; }},
        {"record not an object", [](json& t) { t["instruments"].push_back(5); }},
        {"id above 127", [](json& t) { t["instruments"].push_back(Record(128, "X", 0)); }},
        {"negative id", [](json& t) { t["instruments"].push_back(Record(-1, "X", 0)); }},
        {"id as text", [](json& t) { t["instruments"][0]["id"] = "7"; }},
        {"fractional id", [](json& t) { t["instruments"][0]["id"] = 7.5; }},
        {"repeated id", [](json& t) { t["instruments"].push_back(Record(12, "Organ", 0)); }},
        {"repeated name", [](json& t) { t["instruments"].push_back(Record(40, "TABLA", 1)); }},
        {"mode 3", [](json& t) { t["instruments"].push_back(Record(40, "X", 3)); }},
        {"empty name", [](json& t) { t["instruments"].push_back(Record(40, "", 0)); }},
        {"missing field", [](json& t) { t["instruments"][2].erase("bankLSB"); }},
        {"bank byte above 127", [](json& t) { t["instruments"][2]["bankMSB"] = 128; }},
        {"preset above 127", [](json& t) { t["instruments"][2]["gmPreset"] = 200; }},
        {"fixed 21 missing", [](json& t) { t["instruments"].erase(4); }},
        {"fixed 20 not percussion", [](json& t) { t["instruments"][3]["mode"] = 0; }},
        {"fixed 7 not tanpura", [](json& t) { t["instruments"][0]["mode"] = 0; }},
    };
    // The sixth record marks the table that must survive. Several faulty tables also hold six
    // records, so the count alone would not reveal a replacement; the name of id 40, checked at
    // the end, does.
    json known = MinimalTable();
    known["instruments"].push_back(Record(40, "Known", 0));
    ASSERT_TRUE(LoadInstrumentsFromJson(known.dump()));
    for (const auto& [what, fault] : faults) {
        json table = MinimalTable();
        fault(table);
        EXPECT_FALSE(LoadInstrumentsFromJson(table.dump())) << what;
        EXPECT_EQ(numInstruments(), 6) << what;
    }
    EXPECT_FALSE(LoadInstrumentsFromJson("{\"instruments\": [")); // truncated
    EXPECT_FALSE(LoadInstrumentsFromJson(""));
    EXPECT_EQ(GetInstrumentName(40), "Known");
}

TEST_F(InstrumentFiles, UserCopyWinsAndSavingRoundTrips)
{
    // Read from the installed file, so the test still holds when the bundled revision changes.
    const int bundledRevision = json::parse(ReadFile(BundledDataDir() + "instruments.json"))["revision"];
    json mine = MinimalTable();
    mine["instruments"].push_back(Record(40, "Esraj", 0));
    // A copy saved from an older release gives way to the installed table...
    mine["revision"] = bundledRevision - 1;
    WriteFile(m_userCopy, mine.dump());
    ASSERT_TRUE(LoadInstruments());
    // Loading succeeds, but from the bundled table, which has no id 40.
    EXPECT_LT(FindInstrument(BYTE{40}), 0);
    // ...one of the installed release wins.
    mine["revision"] = bundledRevision;
    WriteFile(m_userCopy, mine.dump());
    ASSERT_TRUE(LoadInstruments());
    EXPECT_EQ(GetInstrumentName(40), "Esraj");
    const std::vector<INSTRUMENT> loaded(instruments().begin(), instruments().end());

    // With the old copy gone, the file read back below can only come from SaveInstruments.
    std::filesystem::remove(m_userCopy);
    ASSERT_TRUE(SaveInstruments());
    // Overwrites the table in memory, so the comparison proves that the records came from disk.
    // The saved copy must also carry a revision that lets it win, or Esraj would be lost.
    ASSERT_TRUE(LoadInstrumentsFromJson(MinimalTable().dump()));
    ASSERT_TRUE(LoadInstruments());
    EXPECT_TRUE(std::ranges::equal(instruments(), loaded));
    // Nothing but the table itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_userCopy.parent_path()), {}), 1);
}

TEST_F(InstrumentFiles, SavingFromTheBundledTableCreatesThePrivateFolder)
{
    // No user copy exists yet, so this loads the bundled table, and the save must create the
    // velora folder with mode 0700.
    ASSERT_TRUE(LoadInstruments());
    ASSERT_TRUE(SaveInstruments());
    EXPECT_EQ(std::filesystem::status(m_userCopy.parent_path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_EQ(json::parse(ReadFile(m_userCopy))["instruments"].size(), static_cast<std::size_t>(numInstruments()));
}

TEST_F(InstrumentFiles, DamagedUserCopyFallsBackSilentlyAndIsKept)
{
    RecordingMessageSink sink;
    // The comma after 12 makes this invalid JSON.
    const std::string damaged = "{\"instruments\": [{\"id\": 12,}]}";
    WriteFile(m_userCopy, damaged);
    ASSERT_TRUE(LoadInstruments());
    EXPECT_EQ(GetInstrumentName(11), "Tanpura"); // the bundled table
    // Saving now would replace the user's text with the bundled table, so it is refused while the
    // copy on disk cannot be read.
    EXPECT_FALSE(SaveInstruments());
    EXPECT_EQ(ReadFile(m_userCopy), damaged);
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(InstrumentFiles, NoValidTableKeepsTheOneLoaded)
{
    const char* oldData = std::getenv("VELORA_DATA_DIR");
    // Copied before setenv, which may invalidate oldData.
    const std::string keep = oldData ? oldData : "";
    // The folder does not exist and the fixture has no user copy, so LoadInstruments finds no
    // table at all.
    setenv("VELORA_DATA_DIR", (m_root / "nowhere").c_str(), 1);
    ASSERT_TRUE(LoadInstrumentsFromJson(MinimalTable().dump()));
    EXPECT_FALSE(LoadInstruments());
    // The five minimal records are still there, so a failed load does not empty the table.
    EXPECT_EQ(numInstruments(), 5);
    // Later tests in the same process need the bundled table again.
    setenv("VELORA_DATA_DIR", keep.c_str(), 1);
}

} // namespace
