/*
 * Keeps a user count per instrument program and maps the programs in use to presets in SoundFont
 * files. The first Acquire of a program calls Resolve, which has Load open candidate files in
 * turn, and stores the outcome; later calls reuse it. The last Release clears that record but
 * leaves the file loaded until CollectUnused finds no voice sounding. Acquire and Release must be
 * paired, even when the preset came back invalid.
 */
#include "soundeng/InstrumentBank.h"

#include "interfaces/sharedtab/Instruments.h"
#include "interfaces/sharedtab/SampleSets.h"
#include "interfaces/framework/Messages.h"

#include <sys/stat.h>

namespace {

bool FileExists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

const INSTRUMENT* FindRecord(int program)
{
    // The table is filled on first need; if loading leaves it empty, the range test below rejects
    // every index and the caller gets null.
    if (numInstruments() == 0)
        LoadInstruments();
    const std::int16_t index = FindInstrument(static_cast<BYTE>(program));
    if (index < 0 || index >= numInstruments())
        return nullptr;
    return &instruments()[static_cast<std::size_t>(index)];
}

} // namespace

std::vector<std::string> DefaultFallbackSoundFonts()
{
    return {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf3/FluidR3_GM.sf3",
            "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"};
}

InstrumentBank::InstrumentBank(Synthesizer& synth, InstrumentBankSettings settings)
    : m_synth(synth), m_settings(std::move(settings))
{
    // Resolve joins folder and file name by plain concatenation, so a folder passed in needs its
    // trailing slash.
    if (m_settings.sampleFolder.empty())
        m_settings.sampleFolder = GetDLSPath();
    else if (m_settings.sampleFolder.back() != '/')
        m_settings.sampleFolder += '/';
}

PresetRef InstrumentBank::Acquire(int program)
{
    const auto index = static_cast<std::size_t>(program & 0x7F);
    // A program already held keeps its first result, even an invalid one, until its count falls to
    // zero; a file installed meanwhile is noticed after the last Release.
    if (m_users[index]++ > 0)
        return m_map.Get(program);
    Resolution resolution = Resolve(program);
    if (!resolution.preset.IsValid())
        return resolution.preset;
    // Counts programs, not calls: one program acquired three times adds one here, two programs
    // from the same file add two.
    m_sets[resolution.path].users++;
    m_resolvedPath[index] = resolution.path;
    m_map.Set(program, resolution.preset);
    return resolution.preset;
}

void InstrumentBank::Release(int program)
{
    const auto index = static_cast<std::size_t>(program & 0x7F);
    if (m_users[index] == 0 || --m_users[index] > 0)
        return;
    m_map.Clear(program);
    if (!m_resolvedPath[index].empty()) {
        m_sets[m_resolvedPath[index]].users--;
        m_resolvedPath[index].clear();
    }
}

void InstrumentBank::CollectUnused(int activeVoices)
{
    bool anyUnused = false;
    // Sets that failed to load have a negative id and stay in the map, which is how Load remembers
    // not to try them again.
    for (const auto& [path, set] : m_sets)
        anyUnused = anyUnused || (set.id >= 0 && set.users == 0);
    // A voice still sounding from a SoundFont keeps it alive inside FluidSynth, which would then free
    // it on the audio thread; waiting for silence keeps freeing here.
    if (!anyUnused || activeVoices > 0 || m_synth.ActiveVoicesNow() > 0)
        return;
    for (auto it = m_sets.begin(); it != m_sets.end();) {
        if (it->second.id >= 0 && it->second.users == 0) {
            m_synth.UnloadSampleSet(it->second.id);
            it = m_sets.erase(it);
        } else {
            ++it;
        }
    }
}

bool InstrumentBank::IsLoaded(const std::string& path) const
{
    const auto it = m_sets.find(path);
    return it != m_sets.end() && it->second.id >= 0;
}

InstrumentBank::Resolution InstrumentBank::Resolve(int program)
{
    const INSTRUMENT* record = FindRecord(program);
    if (record && !record->sampleSet.empty()) {
        const std::string path = m_settings.sampleFolder + record->sampleSet;
        // A set that loads but lacks the preset gains no user here, so CollectUnused can free it
        // if no other program uses it.
        if (SampleSet* own = Load(path, true); own && m_synth.HasPreset(own->id, record->sfBank, record->sfPreset))
            return {{own->id, record->sfBank, record->sfPreset, record->sfBank == 128}, path};
    }
    // Without a table record the program number itself is the preset in bank 0: program 40 is
    // looked for as bank 0, preset 40.
    const int bank = record ? record->gmBank : 0;
    const int preset = record ? record->gmPreset : program;
    for (const std::string& path : m_settings.fallbackSoundFonts) {
        if (SampleSet* fallback = Load(path, false); fallback && m_synth.HasPreset(fallback->id, bank, preset))
            return {{fallback->id, bank, preset, bank == 128}, path};
    }
    const std::string setName = record && !record->sampleSet.empty() ? record->sampleSet : "General MIDI";
    // Keyed by sample set, so several instruments of one absent set give one message.
    if (!m_reportedMissing[setName]) {
        m_reportedMissing[setName] = true;
        const std::string name = record ? record->name : "program " + std::to_string(program);
        ShowText(0, "No sample set can sound the instrument \"" + name + "\": \"" + setName +
                          "\" was not found in " + m_settings.sampleFolder +
                          " and no General MIDI SoundFont is installed. The instrument will be silent.");
    }
    return {};
}

InstrumentBank::SampleSet* InstrumentBank::Load(const std::string& path, bool reportFailure)
{
    auto it = m_sets.find(path);
    if (it != m_sets.end())
        return it->second.id >= 0 ? &it->second : nullptr;
    if (!FileExists(path))
        return nullptr; // looked for again next time: the file may be installed meanwhile
    // Creating the entry before loading makes a failure stick. std::map keeps its elements in
    // place, so the returned pointer survives later insertions, until CollectUnused erases the
    // set.
    SampleSet& set = m_sets[path];
    std::string error;
    set.id = m_synth.LoadSampleSet(path, &error);
    if (set.id < 0 && reportFailure && !set.reported) {
        set.reported = true;
        ShowText(0, "The sample set " + path + " is damaged and cannot be used (" + error +
                          "). Its instruments sound from a General MIDI SoundFont where one is installed, "
                          "otherwise they are silent.");
    }
    return set.id >= 0 ? &set : nullptr;
}
