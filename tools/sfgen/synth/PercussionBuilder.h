#pragma once
// Turns a percussion kit into samples, a SoundFont instrument and its note texts.

#include "synth/BuiltInstrument.h"
#include "synth/PercussionKits.h"

BuiltInstrument BuildPercussion(const PercussionKit& kit, unsigned threads);
