#pragma once
// Shared by the sample-set tests: the generated set, the instrument table, and one FluidSynth
// loaded with the set (loading 30 MB once per test program keeps the tests quick).

#include <string>
#include <vector>

#include "gallery/FluidRender.h"
#include "gallery/NoteInfoReader.h"
#include "gallery/Probes.h"
#include "synth/InstrumentTable.h"
#include "synth/Recipes.h"

std::string SampleSetPath();
std::string NoteInfoPath(const std::string& instrument);
const std::vector<TableEntry>& Table();
// The table's instruments that name the bundled set.
std::vector<TableEntry> SetInstruments();
const TableEntry& Instrument(int id);
// FluidSynth with the set loaded, reverb and chorus off.
FluidRender& Fluid();
