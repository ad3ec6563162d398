#pragma once
// The player's volume settings in the engine's units, hundredths of a decibel.

#include <cstdint>

// A channel volume 0..127: 0 dB at 127 down to -96 dB at 0, linear in decibels.
constexpr long ChannelVolumeToHundredths(int volume)
{
    return static_cast<long>((static_cast<double>(volume) / 127.0 - 1.0) * 9600.0);
}

// The master volume slider 0..127: 0 dB at its default 64, +63 dB at 127 (the engine limits gain
// above 0 dB).
constexpr std::int32_t MasterVolumeToHundredths(std::int32_t position) { return position * 100 - 6400; }
