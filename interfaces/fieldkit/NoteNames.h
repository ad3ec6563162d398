#pragma once
// Note names: a letter C, C#, D, D#, E, F, F#, G, G#, A, A#, B and the octave number note / 12, so 60
// is "C5", 61 "C#5", 127 "G10" and 5 "F0".

#include "interfaces/framework/SharedTypes.h"

#include <string>
#include <string_view>

// The name of a MIDI note; empty for a number above 127.
std::string Note2Name(MidiNote note);

// The note of a name, kNoNote (128) for a text that names no MIDI note (the caller shows message
// 42044). Letters may be typed in either case and blanks around the name are ignored; only sharps
// are written, so "Db5" or "E#5" name no note, and neither does "G#10", which lies above 127.
int Name2Note(std::string_view name);
