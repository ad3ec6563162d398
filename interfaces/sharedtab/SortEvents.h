#pragma once
// Puts a MIDI event array into time order, as the MIDI file writer needs when it turns absolute times
// into deltas.

#include "interfaces/framework/SharedTypes.h"

// Sorts `events` in place into non-decreasing `time`. Among events of equal time the note-offs come
// first, so that a note ending where another of the same key begins cannot cut it off; otherwise equal
// times keep their order, so a track's bank selects stay before its program change and a note's on
// before its bends.
void SortEvents(MidiEvent* events, unsigned count);
