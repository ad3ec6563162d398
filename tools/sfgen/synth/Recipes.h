#pragma once
// Which recipe makes which instrument of the table, by instrument identifier.

#include <string>

#include "synth/BuiltInstrument.h"

bool HasRecipe(int instrumentId);
// Builds the instrument `instrumentId` under the table's `name`.
BuiltInstrument BuildInstrument(int instrumentId, const std::string& name, unsigned threads);
