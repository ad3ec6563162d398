#pragma once
// The parts of the suite's instrument table (resources/instruments.json) the generator needs: which
// instruments name this sample set, and at which bank and preset each one is to be found.

#include <string>
#include <vector>

inline constexpr const char* kSampleSetFile = "Velora Indian Instruments.sf2";
inline constexpr const char* kSampleSetName = "Velora Indian Instruments";

struct TableEntry {
    int id = 0;
    std::string name;
    int mode = 0;
    std::string sampleSet;
    int sfBank = 0;
    int sfPreset = 0;
};

// Reads the table; throws std::runtime_error with a message naming the file and the fault.
std::vector<TableEntry> LoadInstrumentTable(const std::string& path);
