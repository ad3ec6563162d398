/*
 * Loads a content folder in order of dependence and checks the references between its files:
 * strokes, then bols, taals, lehras, the drone and the demo's choices. A duplicate or an unknown
 * name throws, so the load stops at the first problem. The Find functions serve both these checks
 * and later lookups, and return references into the library's own lists, which must not change
 * while such a reference is in use.
 */
#include "tools/contentgen/ContentLibrary.h"

#include "tools/contentgen/SourceFields.h"

#include <algorithm>
#include <set>

namespace {

// The files of `folder` ending in `extension`, sorted so that every build reads them in one order.
std::vector<std::filesystem::path> SourcesIn(const std::filesystem::path& folder, const std::string& extension)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // If the folder cannot be opened, the iterator is already at its end, so the loop is skipped
    // and the error is reported below. Subfolders are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path());
    }
    if (error)
        throw SourceError(folder.string() + ": " + error.message());
    std::sort(files.begin(), files.end());
    return files;
}

template <typename Item, typename Key>
const Item& FindBy(const std::vector<Item>& items, const std::string& wanted, Key key, const char* what)
{
    const auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return key(item) == wanted; });
    if (found == items.end())
        throw SourceError(std::string("the content has no ") + what + " \"" + wanted + "\"");
    return *found;
}

} // namespace

ContentLibrary ContentLibrary::Load(const std::filesystem::path& folder)
{
    // The strokes come first because the bols are resolved against them.
    ContentLibrary library{StrokeTable::Load(folder / "strokes.txt"), {}, {}, {}, {}, {}, {}};
    library.bols = BolTable::Load(folder / "bols.txt", library.strokes);

    std::set<std::pair<std::string, BYTE>> names;
    for (const auto& path : SourcesIn(folder / "taals", ".taal")) {
        TaalSource taal = LoadTaalSource(path);
        // A name may occur once per kit, so tabla and pakhawaj can each have a taal of the same
        // name.
        if (!names.emplace(taal.name, taal.kit->number).second)
            throw SourceError(path.string() + ": a second " + taal.kit->name + " taal named \"" + taal.name + "\"");
        // Built before the taal is moved away, and added in step with `taals`: FindTaalRecord
        // relies on equal positions in both lists.
        library.taalRecords.push_back(BuildTaal(taal, library.bols));
        library.taals.push_back(std::move(taal));
    }
    // Runs once the list is complete, as growing it could invalidate `first`. FindTaal returns the
    // first taal of a name, so each later namesake is compared with it, and the address test skips
    // comparing a taal with itself.
    for (const TaalSource& taal : library.taals) {
        const TaalSource& first = library.FindTaal(taal.name);
        if (&first != &taal)
            CheckSameTaal(first, taal);
    }

    std::set<std::string> titles;
    for (const auto& path : SourcesIn(folder / "lehras", ".lehra")) {
        LehraSource lehra = LoadLehraSource(path);
        if (!titles.insert(lehra.title).second)
            throw SourceError(path.string() + ": a second lehra titled \"" + lehra.title + "\"");
        // Looking up by name alone is enough, since taals sharing a name have been checked against
        // each other above.
        CheckLehraFitsTaal(lehra, library.FindTaal(lehra.taal));
        library.lehras.push_back(std::move(lehra));
    }

    library.drone = LoadDroneSource(folder / "tanpura.drone");

    const SourceFields demo(ReadSourceLines(folder / "demo.txt"), {"lehra", "tuning", "voice"});
    library.demo = {demo.Text("lehra"), demo.Text("tuning"), demo.Text("voice")};
    // The results of these lookups are dropped: they are made to throw now if the demo names
    // something the content lacks.
    library.FindTaal(library.FindLehra(library.demo.lehra).taal, kTablaKit); // the demo's theka is the tabla's
    library.FindTuning(library.demo.tuning);
    library.FindVoice(library.demo.voice);
    return library;
}

const TaalSource& ContentLibrary::FindTaal(const std::string& name) const
{
    return FindBy(taals, name, [](const TaalSource& taal) { return taal.name; }, "taal");
}

const TaalSource& ContentLibrary::FindTaal(const std::string& name, const Kit& kit) const
{
    const auto found = std::find_if(taals.begin(), taals.end(), [&](const TaalSource& taal) {
        return taal.name == name && taal.kit->number == kit.number;
    });
    if (found == taals.end())
        throw SourceError(std::string("the content has no ") + kit.name + " taal \"" + name + "\"");
    return *found;
}

const CTaal& ContentLibrary::FindTaalRecord(const std::string& name, const Kit& kit) const
{
    // The distance of the found taal from the start of `taals` is its index, which picks the
    // record at the same position. Sorting or extending only one of the lists would return the
    // wrong record.
    return taalRecords[static_cast<std::size_t>(&FindTaal(name, kit) - taals.data())];
}

const LehraSource& ContentLibrary::FindLehra(const std::string& title) const
{
    return FindBy(lehras, title, [](const LehraSource& lehra) { return lehra.title; }, "lehra");
}

const DroneTuning& ContentLibrary::FindTuning(const std::string& name) const
{
    return FindBy(drone.tunings, name, [](const DroneTuning& tuning) { return tuning.name; }, "drone tuning");
}

const DroneVoice& ContentLibrary::FindVoice(const std::string& instrument) const
{
    return FindBy(drone.voices, instrument, [](const DroneVoice& voice) { return voice.instrument; }, "drone voice");
}
