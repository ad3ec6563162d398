#pragma once
// Builds every instrument of the table that names this sample set and gathers them into one sample
// set: presets at the table's bank and preset numbers, instruments levelled against each other.

#include <map>
#include <string>
#include <vector>

#include "synth/InstrumentTable.h"
#include "synth/SampleSet.h"

struct AssembledSet {
    SampleSet set;
    std::map<std::string, std::map<int, std::string>> noteTexts;  // instrument name -> note -> text
    struct Line {
        std::string instrument;
        std::size_t samples;
        double seconds;
    };
    std::vector<Line> report;
};

// Throws std::runtime_error when an instrument names the set but has no recipe.
AssembledSet AssembleSampleSet(const std::vector<TableEntry>& table, unsigned threads);
