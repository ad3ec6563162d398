#pragma once
// Puts a MIDI event array into time order, as the MIDI file writer needs when it turns absolute times
// into deltas.

#include "interfaces/framework/SharedTypes.h"

// Sorts `events` in place into non-decreasing `time`. Stable: events of equal time keep their order,
// so a track's bank selects stay before its program change and a note's on before its bends.
void SortEvents(MidiEvent* events, unsigned count);
