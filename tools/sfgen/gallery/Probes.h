#pragma once
// Measurements of the sample set as FluidSynth plays it, shared by the listening gallery's report
// and the tests: what a tuned stroke should sound at, and single strokes and held notes rendered
// and measured.

#include <vector>

#include "gallery/FluidRender.h"
#include "synth/InstrumentTable.h"
#include "synth/Recipes.h"

// The pitch a kit's tuned stroke on `note` must sound: the treble head's tuning at the block's C#,
// moved by the note's distance from that C#.
double ExpectedStrokeHz(const RecipeFacts& kit, int note);

// A single note-on of `note` held for `seconds`, rendered for that long.
std::vector<float> PlayOnce(FluidRender& fluid, const TableEntry& entry, int note, double seconds, int velocity = 127);

// Pitch of the stretch from `from` to `from + seconds` (clipped to the signal), near `expectedHz`.
double PitchOf(const std::vector<float>& signal, double sampleRate, double from, double seconds, double expectedHz,
               int harmonics);

// Loudest 400 ms of the instrument's reference stroke or note (held two seconds), in LUFS.
double ReferenceLoudness(FluidRender& fluid, const TableEntry& entry);
