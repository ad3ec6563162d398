#pragma once
// The names of the three track modes, as the instrument lists and the track table show them.

#include <string>

// "Melody", "Percussion" or "Tanpura" for modes 0, 1 and 2; empty for any other number.
std::string Mode2Str(int mode);
// The mode of a name (ASCII case does not matter); -1 for a text that names no mode.
int Str2Mode(const std::string& name);
