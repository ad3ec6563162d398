#pragma once
// Where the synthesizer's sample sets and the instruments' note information files are found.

#include <string>

// The folder of the bundled sample sets, BundledDataDir() + "samples/". Note information files are
// looked up there as this folder + instrument name + ".iif".
std::string GetDLSPath();
