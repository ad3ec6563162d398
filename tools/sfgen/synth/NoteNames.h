#pragma once
// Note names as the suite shows them: a letter and the octave number note / 12, so 60 is "C5" and 61
// is "C#5"; and the sargam syllables of the twelve degrees counted from Sa.

#include <string>

std::string PitchClassName(int note);  // "C#"
std::string NoteName(int note);        // "C#5"
// The degree `semitones` above Sa (0..11): "Sa", "komal Re", "Re", ... "Ni".
std::string SargamName(int semitones);
// Sargam text of `note` for an instrument whose middle-octave Sa is `middleSa`: the degree, followed
// by the octave when it is not the middle one, e.g. "Pa (mandra)" or "Sa (taar)".
std::string SargamText(int note, int middleSa);
