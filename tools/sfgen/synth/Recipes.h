#pragma once
// Which recipe makes which instrument of the table, by instrument identifier.

#include <string>

#include "synth/BuiltInstrument.h"

bool HasRecipe(int instrumentId);

// What the recipe promises about the instrument, for the measurements that check it.
struct RecipeFacts {
    bool percussion = false;
    double trebleHz = 0.0;   // kits: the treble head's tuning at a block's C#
    int referenceNote = 61;  // the note or stroke the instrument is levelled by
    bool sustains = false;   // melodic: loops while held
    int lowestNote = 0, highestNote = 127;  // melodic: the range given sargam texts
    int middleSa = 61;
    int pitchHarmonics = 6;  // partials a pitch measurement may use
};
RecipeFacts DescribeInstrument(int instrumentId);
// Builds the instrument `instrumentId` under the table's `name`.
BuiltInstrument BuildInstrument(int instrumentId, const std::string& name, unsigned threads);
