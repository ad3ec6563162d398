#pragma once
// Turns instrument identifiers into synthesizer presets and keeps the sample sets loaded while
// anything uses them. Control thread only.
//
// An instrument sounds from its own sample set (the instrument table's sampleSet, sfBank, sfPreset,
// found in the sample-set folder); when that file is missing, or damaged, or lacks the preset, from
// the nearest General MIDI preset (gmBank, gmPreset) of the first fallback SoundFont that loads; when
// neither exists the instrument stays silent and the user is told once per sample set.

#include "soundeng/ProgramMap.h"
#include "soundeng/Synthesizer.h"

#include <array>
#include <map>
#include <string>
#include <vector>

struct InstrumentBankSettings {
    std::string sampleFolder;                    // ends in "/"; empty: GetDLSPath()
    std::vector<std::string> fallbackSoundFonts; // General MIDI SoundFonts, tried in order
};

// The General MIDI SoundFonts of the desktop, in order of preference.
std::vector<std::string> DefaultFallbackSoundFonts();

class InstrumentBank {
public:
    InstrumentBank(Synthesizer& synth, InstrumentBankSettings settings);

    // Counts one more user of the instrument and makes it available; the preset it sounds with
    // (invalid when it cannot sound).
    PresetRef Acquire(int program);
    // Counts one user less. Sample sets nobody uses any more are freed by CollectUnused.
    void Release(int program);
    // Frees the sample sets nobody uses, once no voice sounds (`activeVoices` is the synthesizer's
    // count as the audio thread last published it).
    void CollectUnused(int activeVoices);

    // The preset of an instrument already acquired (invalid otherwise).
    PresetRef Lookup(int program) const { return m_map.Get(program); }
    const ProgramMap& Map() const { return m_map; }
    int Users(int program) const { return m_users[static_cast<std::size_t>(program & 0x7F)]; }
    bool IsLoaded(const std::string& path) const;

private:
    struct SampleSet {
        int id = -1;      // FluidSynth's id; -1 when it failed to load
        int users = 0;    // acquired programs resolved to it
        bool reported = false;
    };
    struct Resolution {
        PresetRef preset;
        std::string path; // the sample set it comes from
    };

    Resolution Resolve(int program);
    // Loads the file once; null when it cannot be loaded (reported once when it exists but fails).
    SampleSet* Load(const std::string& path, bool reportFailure);

    Synthesizer& m_synth;
    InstrumentBankSettings m_settings;
    ProgramMap m_map;
    std::array<int, ProgramMap::kPrograms> m_users{};
    std::array<std::string, ProgramMap::kPrograms> m_resolvedPath;
    std::map<std::string, SampleSet> m_sets;
    std::map<std::string, bool> m_reportedMissing;
};
