#pragma once
// The accompaniment player's MIDI file of one channel: a conductor track carrying the composition's
// tempo, then one track per track of the composition, every track transposed by the key shift.

#include "scorekit/midi/MidiExportInfo.h"

#include <memory>
#include <span>
#include <string>

class CTrack;

// The pitch-bend span the player always writes with (8 semitones either way).
inline constexpr int kAccompanimentBendSpan = 16;

// Sets every track's m_transpose to `keyShift` (the tracks keep it), writes the file and returns 1;
// returns 0 after showing "Out of memory" or the save-failure message. `endMarkerTime` 0 writes no
// "EOT" marker.
int BuildMidiFile(const std::string& path, std::span<const std::unique_ptr<CTrack>> tracks,
                  const MidiExportInfo& info, int keyShift, int endMarkerTime);
