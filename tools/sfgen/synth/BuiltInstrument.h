#pragma once
// What a recipe produces for one instrument: its samples, the instrument that maps keys to them (zone
// sample indices count within `samples`), and the texts of its note information file.

#include <map>
#include <string>
#include <vector>

#include "synth/SampleSet.h"

struct BuiltInstrument {
    Instrument instrument;
    std::vector<Sample> samples;
    std::map<int, std::string> noteTexts;  // MIDI note -> text shown for it
};
