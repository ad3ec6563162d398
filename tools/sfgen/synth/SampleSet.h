#pragma once
// The sample set as the generator builds it: recorded (synthesized) samples, instruments that map keys
// to samples, and presets that expose instruments at a bank and program number. Sf2Writer turns it into
// a SoundFont 2 file.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Sample {
    std::string name;        // at most 20 characters in the file
    std::vector<float> pcm;  // mono, full scale is 1.0
    int sampleRate = 44100;  // may differ slightly from the rendering rate: that is how pitch is trimmed
    int rootKey = 60;        // MIDI note the sample sounds at when played at its own rate
    bool looped = false;
    std::size_t loopStart = 0;  // first sample of the loop
    std::size_t loopEnd = 0;    // one past the last sample of the loop
};

// SoundFont generator operators this generator uses.
enum class Gen : std::uint16_t {
    InitialFilterFc = 8,
    ChorusSend = 15,
    ReverbSend = 16,
    Pan = 17,
    AttackVolEnv = 34,
    HoldVolEnv = 35,
    DecayVolEnv = 36,
    SustainVolEnv = 37,
    ReleaseVolEnv = 38,
    Instrument = 41,
    KeyRange = 43,
    VelRange = 44,
    InitialAttenuation = 48,
    CoarseTune = 51,
    FineTune = 52,
    SampleId = 53,
    SampleModes = 54,
    ScaleTuning = 56,
    ExclusiveClass = 57,
    OverridingRootKey = 58,
};

// Seconds as SoundFont timecents.
inline std::int16_t Timecents(double seconds) {
    return static_cast<std::int16_t>(std::lround(1200.0 * std::log2(seconds)));
}

// A sample name within the format's 20 characters: the instrument's name, shortened if need be, and a
// suffix that tells the samples of one instrument apart.
inline std::string SampleName(const std::string& instrument, const std::string& suffix) {
    const std::size_t room = 20 - 1 - suffix.size();
    return instrument.substr(0, std::min(instrument.size(), room)) + " " + suffix;
}

struct Zone {
    int keyLo = 0, keyHi = 127;
    int sampleIndex = 0;
    // Further generators with their amounts, in the order they are written.
    std::vector<std::pair<Gen, std::int16_t>> generators;

    Zone& Set(Gen gen, int amount) {
        generators.emplace_back(gen, static_cast<std::int16_t>(amount));
        return *this;
    }
};

struct Instrument {
    std::string name;
    std::vector<Zone> zones;
};

struct Preset {
    std::string name;
    int bank = 0;
    int program = 0;
    int instrumentIndex = 0;
};

struct SampleSet {
    std::string name;
    std::string comment;
    std::vector<Sample> samples;
    std::vector<Instrument> instruments;
    std::vector<Preset> presets;
};
