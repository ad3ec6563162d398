#pragma once
// Instruments that sustain while the key is held, looped: harmonium (free reeds), shehnai (double
// reed), bansuri (bamboo flute) and sarangi (bowed).

#include "synth/MelodicBuilder.h"

MelodicInstrument Harmonium(const std::string& name);
MelodicInstrument Shehnai(const std::string& name);
MelodicInstrument Bansuri(const std::string& name);
MelodicInstrument Sarangi(const std::string& name);
