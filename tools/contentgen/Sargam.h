#pragma once
// Sargam, the names of the notes of a raag as the sources write them: S r R g G m M P d D n N for
// Sa, komal Re, Re, komal Ga, Ga, Ma, tivra Ma, Pa, komal Dha, Dha, komal Ni, Ni; "." after a swar
// takes it an octave down, "'" an octave up ("N." is the Ni below Sa, "S'" the upper Sa).

#include "interfaces/framework/SharedTypes.h"
#include "tools/contentgen/SourceText.h"

#include <string>
#include <vector>

// Splits a word of the notation ("N.R", "GM", "S'-") into swars and "-" continuations; throws
// SourceError naming `line` for anything else.
std::vector<std::string> SplitSwars(const SourceLine& line, const std::string& word);

// The MIDI note of a swar (as SplitSwars returns it) when Sa is the note `sa`; throws SourceError
// naming `line` when the note falls outside 0..127.
MidiNote SwarToNote(const SourceLine& line, const std::string& swar, int sa);
