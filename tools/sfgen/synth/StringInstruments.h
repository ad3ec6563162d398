#pragma once
// Plucked and struck strings: tanpura, sitar, sarod, santoor and swarmandal.

#include "synth/MelodicBuilder.h"

MelodicInstrument Tanpura(const std::string& name, bool female);
MelodicInstrument Sitar(const std::string& name);
MelodicInstrument Sarod(const std::string& name);
MelodicInstrument Santoor(const std::string& name);
MelodicInstrument Swarmandal(const std::string& name);
