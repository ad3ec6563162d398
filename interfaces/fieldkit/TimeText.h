#pragma once
// Times as the user reads and types them: "measures:beats:ticks", beats in two digits and ticks in
// three, so "0:02:000" is a length of two beats. Positions count measures and beats from 1 (tick 0 is
// "1:01:000"), lengths from 0. A negative time is its magnitude's text after a "-".
//
// The measure and beat sizes come from the caller: ticks per measure is the composition's beats per
// cycle times its ticks per beat. A ticks per beat below 1 counts as 1, a ticks per measure below one
// beat as one beat.

#include <optional>
#include <string>
#include <string_view>

// `countFrom` is 1 for positions, 0 for lengths.
std::string Time2Str(int ticks, int ticksPerMeasure, int ticksPerBeat, int countFrom);

// The ticks of "[-]measures:beats:ticks" text, the inverse of Time2Str with the same arguments. Fields
// are plain decimal digits, with or without leading zeros; blanks around the text are ignored. Nothing
// (the caller shows message 42049) for text of another shape, a measure below `countFrom`, a beat
// outside the measure (from `countFrom` to beats per measure - 1 + `countFrom`), ticks not below ticks
// per beat, or a time beyond the range of int.
std::optional<int> Str2Time(std::string_view text, int ticksPerMeasure, int ticksPerBeat, int countFrom);
