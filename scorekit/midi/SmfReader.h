#pragma once
// Reads Standard MIDI Files of format 0 and 1 into per-track event lists with absolute ticks, plus
// the tempo map, the time and key signatures and the time of the "EOT" text marker that tells where
// a loop ends. The reader trusts no length in the file: anything malformed fails cleanly.

#include "interfaces/framework/SharedTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SmfTempo {
    std::uint32_t tick = 0;
    std::uint32_t microsecondsPerQuarter = 500000;
};

struct SmfTimeSignature {
    std::uint32_t tick = 0;
    std::uint8_t numerator = 4;
    std::uint8_t denominatorPower = 2; // the denominator is 2 to this power
    std::uint8_t clocksPerClick = 24;
    std::uint8_t thirtySecondsPerQuarter = 8;
};

struct SmfKeySignature {
    std::uint32_t tick = 0;
    std::int8_t sharpsOrFlats = 0; // negative: flats
    bool minor = false;
};

struct SmfTrack {
    std::string name;               // the first track-name event, as UTF-8
    std::vector<MidiEvent> events;  // channel messages in file order, absolute ticks, data3 0
    std::uint32_t endTick = 0;      // time of the end-of-track event (or of the last event)
};

struct SmfSong {
    int format = 1;
    // The header's division: ticks per quarter note, or an SMPTE division when negative as a 16-bit
    // value (IsSmpte()).
    std::uint16_t division = kTicksPerBeat;
    std::vector<SmfTrack> tracks;
    std::vector<SmfTempo> tempos;                  // from every track, in time order
    std::vector<SmfTimeSignature> timeSignatures;  // in time order
    std::vector<SmfKeySignature> keySignatures;    // in time order
    std::optional<std::uint32_t> eotMarkerTime;    // the first text event reading "EOT"
    std::uint32_t lengthTicks = 0;                 // the latest track end

    bool IsSmpte() const { return (division & 0x8000) != 0; }
};

// Parses `bytes`. On failure returns nothing and puts the reason in `error`.
std::optional<SmfSong> ReadSmf(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
// Reads and parses the file at `path`.
std::optional<SmfSong> ReadSmfFile(const std::string& path, std::string* error = nullptr);
