/*
 * Locates the sample set's files and reads the instrument table; the table and the synthesizer are
 * each built on first use and then shared by later calls in the program.
 */
#include "SampleSetFixture.h"

#include <stdexcept>

std::string SampleSetPath() { return std::string(VELORA_SAMPLES_DIR) + "/" + kSampleSetFile; }

std::string NoteInfoPath(const std::string& instrument) { return std::string(VELORA_SAMPLES_DIR) + "/" + instrument + ".iif"; }

const std::vector<TableEntry>& Table() {
    static const std::vector<TableEntry> table = LoadInstrumentTable(VELORA_INSTRUMENT_TABLE);
    return table;
}

std::vector<TableEntry> SetInstruments() {
    std::vector<TableEntry> out;
    for (const TableEntry& e : Table())
        if (e.sampleSet == kSampleSetFile) out.push_back(e);
    return out;
}

const TableEntry& Instrument(int id) {
    for (const TableEntry& e : Table())
        if (e.id == id) return e;
    // An unknown id throws, since a reference must have an entry to refer to.
    throw std::runtime_error("no instrument " + std::to_string(id) + " in the table");
}

FluidRender& Fluid() {
    static FluidRender fluid(SampleSetPath(), false);
    return fluid;
}
