/*
 * Writes the library to disk as two separate trees, the tracks for each instrument and the demo,
 * after WriteContent has removed whatever stood there. Each composition is built in memory by a
 * Make function, turned into bytes and written through WriteBytes, which throws on failure.
 * DemoFilesIn alone decides where the three demo tracks lie: WriteDemo writes to those paths and
 * MakeDemoAccompaniment stores them in the accompaniment, so the two agree as long as both go
 * through it.
 */
#include "tools/contentgen/ContentWriter.h"

#include "interfaces/framework/DataPaths.h"
#include "interfaces/sharedtab/Instruments.h"
#include "scorekit/accompaniment/AccompanimentDocument.h"
#include "tools/contentgen/Compositions.h"
#include "tools/contentgen/TaalFileWriter.h"

#include <stdexcept>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// These three are passed straight to GetInstrumentName and so must match the instrument table; the
// other instruments are found by name through InstrumentNamed.
constexpr instrumentID kTabla = 20;
constexpr instrumentID kPakhawaj = 21;
constexpr instrumentID kHarmonium = 12;
constexpr const char* kDemoTitle = "Demo";

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    // The parent folders are made here, so callers may name a path in a folder that does not exist
    // yet.
    fs::create_directories(path.parent_path());
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!WriteFileAtomically(path.string(), view))
        throw std::runtime_error(path.string() + ": cannot be written");
}

void WriteComposition(const fs::path& path, const Composition& composition)
{
    // The inner call is the overload that takes the info and the tracks and returns bytes, not a
    // recursion.
    WriteBytes(path, WriteComposition(composition.info, composition.tracks));
}

// The identifier of the instrument named `name`, which must have `mode`.
instrumentID InstrumentNamed(const std::string& name, TrackMode mode, const SourceLine* where)
{
    const std::int16_t index = FindInstrument(name);
    // The sign is tested before the index is used. An instrument that exists but has the other
    // mode is refused too, so a lehra cannot be written out for a tanpura.
    if (index < 0 || instruments()[static_cast<std::size_t>(index)].mode != mode) {
        const std::string what = "\"" + name + "\" is no " +
                                 (mode == kModeTanpura ? "tanpura" : "melody") + " instrument of the instrument table";
        // `where` is null for the demo's voice, which is kept as a bare name without its source
        // line.
        if (where)
            where->Fail(what);
        throw SourceError(what);
    }
    return instruments()[static_cast<std::size_t>(index)].id;
}

// The demo plays its lehra's taal on the tabla.
const TaalSource& DemoTaal(const ContentLibrary& library)
{
    // Asks for the tabla explicitly: the lookup by name alone could return the pakhawaj's source
    // of the same taal.
    return library.FindTaal(library.FindLehra(library.demo.lehra).taal, kTablaKit);
}

fs::path TaalFolder(const fs::path& root, const TaalSource& taal)
{
    // Any kit number other than 0 counts as the pakhawaj, so a further kit would need its own case
    // here.
    return root / GetInstrumentName(taal.kit->number == 0 ? kTabla : kPakhawaj);
}

std::string TaalFileName(const TaalSource& taal) { return taal.name + ".tal"; }
std::string ThekaFileName(const TaalSource& taal) { return taal.name + " theka.vlc"; }
std::string DroneTitle(const DroneTuning& tuning) { return "Tanpura drone " + tuning.name; }

void WritePrecomposedTracks(const ContentLibrary& library, const fs::path& root)
{
    // Every instrument gets its folder, including those for which no track is written below.
    for (const INSTRUMENT& instrument : instruments())
        fs::create_directories(root / instrument.name);
    for (std::size_t i = 0; i < library.taals.size(); ++i) {
        const TaalSource& taal = library.taals[i];
        const fs::path folder = TaalFolder(root, taal);
        // taals[i] and taalRecords[i] describe the same taal on the same kit, so one index serves
        // both.
        WriteBytes(folder / TaalFileName(taal), WriteTaalFile(library.taalRecords[i]));
        WriteComposition(folder / ThekaFileName(taal), MakeTaalComposition(taal, library.taalRecords[i]));
    }
    for (const LehraSource& lehra : library.lehras) {
        const TaalSource& taal = library.FindTaal(lehra.taal); // its cycle and tempo, the same on every kit
        for (const std::string& name : lehra.instruments) {
            // The instrument list keeps no line of its own, so a fault is reported at the first
            // note. There is one: LayOutNotation refuses an empty notation.
            const instrumentID id = InstrumentNamed(name, kModeMelody, &lehra.notes.elements.front().where);
            WriteComposition(root / GetInstrumentName(id) / (lehra.title + ".vlc"),
                             MakeLehraComposition(lehra, taal, id, GetInstrumentName(id)));
        }
    }
    for (const DroneVoice& voice : library.drone.voices) {
        const instrumentID id = InstrumentNamed(voice.instrument, kModeTanpura, &voice.where);
        // Each voice is written in each tuning: two voices and three tunings make six files.
        for (const DroneTuning& tuning : library.drone.tunings)
            WriteComposition(root / GetInstrumentName(id) / (DroneTitle(tuning) + ".vlc"),
                             MakeDroneComposition(library.drone, tuning, voice, id, GetInstrumentName(id)));
    }
}

// The three compositions the demo accompaniment plays, each alone in its instrument's folder, so that
// the player's lists offer exactly these.
struct DemoFiles {
    // The members follow the order of the accompaniment's channels: 0 lehra, 1 theka, 2 drone.
    fs::path lehra;
    fs::path theka;
    fs::path drone;
};

DemoFiles DemoFilesIn(const ContentLibrary& library, const fs::path& root)
{
    const LehraSource& lehra = library.FindLehra(library.demo.lehra);
    const TaalSource& taal = DemoTaal(library);
    const instrumentID droneInstrument = InstrumentNamed(library.demo.voice, kModeTanpura, nullptr);
    // Only paths are computed here, no file is touched, so `root` may be a folder that does not
    // exist on this machine. The lehra goes under the harmonium whatever instruments its source
    // names.
    return {root / GetInstrumentName(kHarmonium) / (lehra.title + ".vlc"), TaalFolder(root, taal) / ThekaFileName(taal),
            root / GetInstrumentName(droneInstrument) / (DroneTitle(library.FindTuning(library.demo.tuning)) + ".vlc")};
}

void WriteDemo(const ContentLibrary& library, const fs::path& dataFolder)
{
    const LehraSource& lehra = library.FindLehra(library.demo.lehra);
    const TaalSource& taal = DemoTaal(library);
    const CTaal& record = library.FindTaalRecord(taal.name, *taal.kit);
    const DroneTuning& tuning = library.FindTuning(library.demo.tuning);
    const DroneVoice& voice = library.FindVoice(library.demo.voice);
    const fs::path demo = dataFolder / kDemoFolder;
    WriteComposition(demo / "Demo.vlc", MakeDemoComposition(lehra, taal, record, library.drone, tuning, voice));

    // The same root as in MakeDemoAccompaniment when that is given this data folder, as it is
    // below.
    const DemoFiles files = DemoFilesIn(library, demo / kDemoAccompanimentFolder);
    const instrumentID droneInstrument = InstrumentNamed(voice.instrument, kModeTanpura, &voice.where);
    WriteComposition(files.lehra, MakeLehraComposition(lehra, taal, kHarmonium, GetInstrumentName(kHarmonium)));
    WriteComposition(files.theka, MakeTaalComposition(taal, record));
    WriteComposition(files.drone, MakeDroneComposition(library.drone, tuning, voice, droneInstrument,
                                                       GetInstrumentName(droneInstrument)));
    WriteBytes(demo / "Demo.vla", MakeDemoAccompaniment(library, dataFolder));
}

} // namespace

std::vector<std::uint8_t> MakeDemoAccompaniment(const ContentLibrary& library, const fs::path& installedDataFolder)
{
    // Works in memory and writes nothing, so it can be called again for another location of the
    // data folder.
    const fs::path root = installedDataFolder / kDemoFolder / kDemoAccompanimentFolder;
    const DemoFiles files = DemoFilesIn(library, root);
    const LehraSource& lehra = library.FindLehra(library.demo.lehra);
    const TaalSource& taal = DemoTaal(library);

    // Appending an empty path adds a trailing separator, so the root ends as in
    // "demo/Accompaniment/".
    AccompanimentDocument accompaniment((root / "").string());
    accompaniment.m_fileInfo.m_docTitle = kDemoTitle;
    accompaniment.m_tempo = taal.tempo;
    // Reduces Sa to its place within the octave: note 61 gives 1, as do 49 and 73.
    accompaniment.m_key = static_cast<std::uint8_t>(lehra.sa % 12);
    const fs::path* paths[] = {&files.lehra, &files.theka, &files.drone};
    // `paths` has three entries, so it must grow together with kChannels.
    for (std::size_t i = 0; i < AccompanimentDocument::kChannels; ++i)
        accompaniment.m_channels[i]->m_filePath = paths[i]->string();
    CAccompanyChannel& drone = *accompaniment.m_channels[2];
    drone.m_instrument = InstrumentNamed(library.demo.voice, kModeTanpura, nullptr);
    // The drone's channel takes the tempo of the drone's source, while the document itself runs at
    // the taal's.
    drone.m_tempo = library.drone.tempo;
    accompaniment.m_channels[0]->m_instrument = kHarmonium;
    return accompaniment.Serialize();
}

void WriteContent(const ContentLibrary& library, const fs::path& dataFolder)
{
    const fs::path root = dataFolder / kPrecomposedFolder;
    // Both trees go before anything is written, since the writers replace files but delete none: a
    // renamed taal would otherwise leave its old files behind. Anything else put into these
    // folders is lost as well, and an exception further on does not bring it back.
    fs::remove_all(root);
    fs::remove_all(dataFolder / kDemoFolder);
    WritePrecomposedTracks(library, root);
    WriteDemo(library, dataFolder);
}
