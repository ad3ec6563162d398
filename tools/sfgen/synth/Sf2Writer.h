#pragma once
// Writes a SampleSet as a SoundFont 2.01 file: a RIFF "sfbk" with the INFO, sdta (16-bit samples) and
// pdta (presets, instruments, zones, sample headers) lists. The output depends only on the sample set:
// no dates or other varying data go into it.

#include <cstdint>
#include <string>
#include <vector>

#include "synth/SampleSet.h"

std::vector<std::uint8_t> WriteSoundFont(const SampleSet& set);

// Converts one sample to 16-bit points with a deterministic triangular dither.
std::vector<std::int16_t> ToPcm16(const Sample& sample, std::uint64_t seed);
