/*
 * Holds the process's instrument table and answers lookups by identifier, name or mode. The table
 * comes from JSON, and ParseTable accepts or refuses a text as a whole, so one bad record rejects
 * it. LoadInstruments chooses between the user's copy and the bundled one, and Adopt installs the
 * chosen table with its revision. Until a load succeeds the table is empty and lookups find
 * nothing. The globals have no lock, so a load must not overlap other calls from another thread.
 */
#include "Instruments.h"

#include "interfaces/framework/DataPaths.h"
#include "interfaces/fieldkit/AsciiText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <utility>

namespace {

using nlohmann::json;

constexpr const char* kFileName = "instruments.json";
constexpr int kFileVersion = 1;
// A table of 128 instruments is some 30 KB; anything far larger is not an instrument table.
constexpr std::streamoff kMaxFileBytes = 1 << 20;

// The identifiers the programs rely on, with the mode each must have: 11 the default tanpura, 12 the
// default melody instrument, 20 the default percussion instrument, 21 the second sound kit of taals,
// 7 the tanpura of a new accompaniment.
constexpr std::pair<instrumentID, TrackMode> kFixedInstruments[] = {
    {7, kModeTanpura}, {11, kModeTanpura}, {12, kModeMelody}, {20, kModePercussion}, {21, kModePercussion},
};

// Kept in file order. FindInstrument returns positions in this vector, so a new load makes earlier
// positions and the spans from instruments() stale.
std::vector<INSTRUMENT> g_table;
// The revision of the loaded table. The bundled table's revision rises whenever a release changes it,
// so that a user's copy saved from an older release gives way to it.
int g_revision = 0;
// Set when the user's copy exists but was rejected: SaveInstruments must not overwrite it.
bool g_userCopyRejected = false;

std::string UserCopyPath() { return UserConfigDir() + kFileName; }

// Gives nothing when the key is missing, the number is out of range (both ends are allowed) or it
// is written as a fraction, such as 7.0.
std::optional<int> IntField(const json& record, const char* key, int low, int high)
{
    const auto it = record.find(key);
    if (it == record.end() || !it->is_number_integer())
        return std::nullopt;
    // Read as 64 bits so that a large number is refused and not cut down to one that fits:
    // 4294967303 would become 7 in 32 bits.
    const auto value = it->get<std::int64_t>();
    if (value < low || value > high)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<std::string> StringField(const json& record, const char* key)
{
    const auto it = record.find(key);
    if (it == record.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// Every field is required. `sampleSet` may be an empty string, but `name` may not.
std::optional<INSTRUMENT> ParseRecord(const json& record)
{
    if (!record.is_object())
        return std::nullopt;
    const auto id = IntField(record, "id", 0, 127);
    const auto mode = IntField(record, "mode", kModeMelody, kModeTanpura);
    const auto nameResource = IntField(record, "nameResource", 0, 0x7FFFFFFF);
    const auto bankMSB = IntField(record, "bankMSB", 0, 127);
    const auto bankLSB = IntField(record, "bankLSB", 0, 127);
    const auto sfBank = IntField(record, "sfBank", 0, 16383);
    const auto sfPreset = IntField(record, "sfPreset", 0, 127);
    const auto gmBank = IntField(record, "gmBank", 0, 16383);
    const auto gmPreset = IntField(record, "gmPreset", 0, 127);
    const auto name = StringField(record, "name");
    const auto sampleSet = StringField(record, "sampleSet");
    if (!id || !mode || !nameResource || !bankMSB || !bankLSB || !sfBank || !sfPreset || !gmBank ||
        !gmPreset || !name || name->empty() || !sampleSet)
        return std::nullopt;
    // The ranges checked above make the narrowing casts lossless. The values are matched to the
    // members of INSTRUMENT by position, so their order matters.
    return INSTRUMENT{static_cast<TrackMode>(*mode), static_cast<BYTE>(*bankMSB), static_cast<BYTE>(*bankLSB),
                      static_cast<instrumentID>(*id), *nameResource, *name, *sampleSet, *sfBank, *sfPreset,
                      *gmBank, *gmPreset};
}

// The pointer refers into `table` and lasts only until that vector changes.
const INSTRUMENT* FindIn(const std::vector<INSTRUMENT>& table, instrumentID id)
{
    const auto it = std::ranges::find(table, id, &INSTRUMENT::id);
    return it == table.end() ? nullptr : &*it;
}

const INSTRUMENT* FindNamed(const std::vector<INSTRUMENT>& table, std::string_view name)
{
    const auto it =
        std::ranges::find_if(table, [&](const INSTRUMENT& i) { return EqualsIgnoringAsciiCase(i.name, name); });
    return it == table.end() ? nullptr : &*it;
}

// The table in `text`, or nothing when it is not a valid table: unparsable, a record with a field
// missing or out of range, a repeated identifier or name, or one of the fixed instruments missing or
// of the wrong mode.
struct Table {
    std::vector<INSTRUMENT> instruments;
    int revision = 0;
};

std::optional<Table> ParseTable(std::string_view text)
{
    // With exceptions turned off, a syntax error gives a discarded value, which the object test
    // below refuses too.
    const json document = json::parse(text, nullptr, false);
    if (!document.is_object())
        return std::nullopt;
    const auto list = document.find("instruments");
    if (list == document.end() || !list->is_array())
        return std::nullopt;

    const auto revision = document.find("revision");
    // The revision may be absent and then counts as 0, but one of another type rejects the table.
    if (revision != document.end() && !revision->is_number_integer())
        return std::nullopt;
    std::vector<INSTRUMENT> table;
    for (const json& record : *list) {
        auto instrument = ParseRecord(record);
        // Compares with the records accepted so far, so one pass finds all repeats. Names that
        // differ only in ASCII case count as the same.
        if (!instrument || FindIn(table, instrument->id) || FindNamed(table, instrument->name))
            return std::nullopt;
        table.push_back(std::move(*instrument));
    }
    // An empty list also fails here, so a table that parses is never empty.
    for (const auto& [id, mode] : kFixedInstruments) {
        const INSTRUMENT* fixed = FindIn(table, id);
        if (!fixed || fixed->mode != mode)
            return std::nullopt;
    }
    return Table{std::move(table), revision == document.end() ? 0 : revision->get<int>()};
}

// Missing means the file could not be opened. Invalid means it opened but was too large, could not
// be read or was refused by ParseTable. For the user's copy only Invalid blocks saving.
enum class FileState { Missing, Invalid, Loaded };

FileState LoadFile(const std::string& path, Table& table)
{
    // Opened at its end so that tellg gives the size, which is checked before memory is set aside
    // for the text.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return FileState::Missing;
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileBytes)
        return FileState::Invalid;
    std::string text(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size))
        return FileState::Invalid;
    auto parsed = ParseTable(text);
    if (!parsed)
        return FileState::Invalid;
    // `table` is written only on success; otherwise the caller's value is unchanged.
    table = std::move(*parsed);
    return FileState::Loaded;
}

// Replaces both values together, because InstrumentsToJson writes them as a pair and
// LoadInstruments later compares that revision.
void Adopt(Table table)
{
    g_table = std::move(table.instruments);
    g_revision = table.revision;
}

} // namespace

std::span<const INSTRUMENT> instruments() { return g_table; }

int numInstruments() { return static_cast<int>(g_table.size()); }

bool LoadInstruments()
{
    Table user;
    Table bundled;
    const FileState userState = LoadFile(UserCopyPath(), user);
    const FileState bundledState = LoadFile(BundledDataDir() + kFileName, bundled);
    // Set afresh on each load and before any return, so it is right even when the load fails, and
    // a repaired copy can be saved after a reload.
    g_userCopyRejected = userState == FileState::Invalid;
    // The user's copy wins unless the installed table is of a later revision.
    if (userState == FileState::Loaded && (bundledState != FileState::Loaded || user.revision >= bundled.revision)) {
        // Equal revisions favour the user: a copy at revision 3 wins over a bundled 3 but gives
        // way to a bundled 4.
        Adopt(std::move(user));
        return true;
    }
    // A table from an earlier load stays in use.
    if (bundledState != FileState::Loaded)
        return false;
    Adopt(std::move(bundled));
    return true;
}

// Applies the same checks as for a file. A refused text leaves the current table alone, and
// g_userCopyRejected is not changed either way.
bool LoadInstrumentsFromJson(std::string_view json)
{
    auto table = ParseTable(json);
    if (!table)
        return false;
    Adopt(std::move(*table));
    return true;
}

// Writes every field that ParseRecord requires, under the same keys, so that a saved table can be
// loaded again.
std::string InstrumentsToJson()
{
    json list = json::array();
    for (const INSTRUMENT& i : g_table)
        list.push_back({{"id", i.id},
                        {"name", i.name},
                        {"nameResource", i.nameResource},
                        {"mode", static_cast<int>(i.mode)},
                        {"bankMSB", i.bankMSB},
                        {"bankLSB", i.bankLSB},
                        {"sampleSet", i.sampleSet},
                        {"sfBank", i.sfBank},
                        {"sfPreset", i.sfPreset},
                        {"gmBank", i.gmBank},
                        {"gmPreset", i.gmPreset}});
    json document = {{"version", kFileVersion}, {"revision", g_revision}, {"instruments", std::move(list)}};
    return document.dump(2) + "\n";
}

bool SaveInstruments()
{
    // An empty table would be refused at the next load and would then block saving. CreateFolders
    // comes last so that a refused save creates nothing.
    if (g_userCopyRejected || g_table.empty() || !CreateFolders(UserConfigDir()))
        return false;
    return WriteFileAtomically(UserCopyPath(), InstrumentsToJson());
}

// Returns the position in the table, not the identifier, or -1. Identifiers are unique and at most
// 127, so there are no more than 128 entries and the position fits in 16 bits.
std::int16_t FindInstrument(BYTE id)
{
    const INSTRUMENT* found = FindIn(g_table, id);
    return found ? static_cast<std::int16_t>(found - g_table.data()) : std::int16_t{-1};
}

std::int16_t FindInstrument(const std::string& name)
{
    const INSTRUMENT* found = FindNamed(g_table, name);
    return found ? static_cast<std::int16_t>(found - g_table.data()) : std::int16_t{-1};
}

// Loaded names are never empty, so an empty result means the identifier is unknown.
std::string GetInstrumentName(BYTE id)
{
    const INSTRUMENT* found = FindIn(g_table, id);
    return found ? found->name : std::string();
}

// Discards what `names` held and lists the matches in table order; a mode without instruments
// leaves it empty.
void GetInstrList(int mode, std::vector<std::string>& names)
{
    names.clear();
    for (const INSTRUMENT& i : g_table)
        if (i.mode == mode)
            names.push_back(i.name);
}

bool IsInstrumentValid(instrumentID id) { return FindIn(g_table, id) != nullptr; }

// An unknown identifier also gives melody; IsInstrumentValid tells the two cases apart.
TrackMode GetMode(instrumentID id)
{
    const INSTRUMENT* found = FindIn(g_table, id);
    return found ? found->mode : kModeMelody;
}
