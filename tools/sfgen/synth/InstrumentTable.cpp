/*
 * Loads the instrument table from JSON into TableEntry values, checking bank and preset ranges as
 * it goes. Entries of every sample set are returned, so callers must pick out the set they want.
 * The first fault ends loading with an exception, and no partial table is returned.
 */
#include "synth/InstrumentTable.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <utility>

std::vector<TableEntry> LoadInstrumentTable(const std::string& path) {
    std::ifstream in(path);
    // Thrown outside the try block, so the path is not prefixed a second time.
    if (!in) throw std::runtime_error("cannot read the instrument table " + path);
    std::vector<TableEntry> entries;
    try {
        const nlohmann::json doc = nlohmann::json::parse(in);
        std::set<std::pair<int, int>> presets;
        for (const nlohmann::json& item : doc.at("instruments")) {
            TableEntry e;
            e.id = item.at("id").get<int>();
            e.name = item.at("name").get<std::string>();
            e.mode = item.at("mode").get<int>();
            e.sampleSet = item.at("sampleSet").get<std::string>();
            e.sfBank = item.at("sfBank").get<int>();
            e.sfPreset = item.at("sfPreset").get<int>();
            if (e.sfBank < 0 || e.sfBank > 128 || e.sfPreset < 0 || e.sfPreset > 127)
                throw std::runtime_error("instrument " + std::to_string(e.id) + " has no valid sfBank/sfPreset");
            // The name test comes first, so entries of other sets never enter presets and may
            // reuse a bank and preset.
            if (e.sampleSet == kSampleSetFile && !presets.insert({e.sfBank, e.sfPreset}).second)
                throw std::runtime_error("two instruments share bank " + std::to_string(e.sfBank) + " preset " + std::to_string(e.sfPreset));
            entries.push_back(e);
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    return entries;
}
