#pragma once
// Writes Standard MIDI Files (format 0 or 1) from event lists with absolute, time-ordered ticks.

#include "interfaces/framework/SharedTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Meta event types the suite writes or reads.
inline constexpr std::uint8_t kMetaText = 0x01;
inline constexpr std::uint8_t kMetaCopyright = 0x02;
inline constexpr std::uint8_t kMetaTrackName = 0x03;
inline constexpr std::uint8_t kMetaInstrumentName = 0x04;
inline constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
inline constexpr std::uint8_t kMetaTempo = 0x51;
inline constexpr std::uint8_t kMetaTimeSignature = 0x58;
inline constexpr std::uint8_t kMetaKeySignature = 0x59;

// The largest value a three-byte tempo event holds.
inline constexpr std::uint32_t kMaxMicrosecondsPerQuarter = 0xFFFFFF;

struct SmfMetaEvent {
    std::uint32_t time = 0; // absolute ticks
    std::uint8_t type = kMetaText;
    std::string data;       // the event's bytes as written

    // A text event (types 0x01 to 0x0F). The text is written in Windows-1252 when it can be, else
    // as its UTF-8 bytes.
    static SmfMetaEvent Text(std::uint32_t time, std::uint8_t type, std::string_view utf8);
    static SmfMetaEvent Tempo(std::uint32_t time, std::uint32_t microsecondsPerQuarter);
    static SmfMetaEvent TimeSignature(std::uint32_t time, std::uint8_t numerator,
                                      std::uint8_t denominatorPower, std::uint8_t clocksPerClick,
                                      std::uint8_t thirtySecondsPerQuarter);
    static SmfMetaEvent KeySignature(std::uint32_t time, std::int8_t sharpsOrFlats, bool minor);
};

// One track chunk: meta events and channel messages, each list in non-decreasing absolute time.
// At equal times the meta events come first. The end-of-track event is added by the writer at the
// time of the last event.
struct SmfTrackContent {
    std::vector<SmfMetaEvent> metas;
    std::span<const MidiEvent> events; // channel messages (status 0x80 to 0xEF)
};

struct SmfWriteOptions {
    int format = 1;               // 0 (exactly one track) or 1
    int division = kTicksPerBeat; // ticks per quarter note, 1..0x7FFF
    bool runningStatus = false;   // leave out repeated status bytes
};

// The bytes of the file. Throws std::invalid_argument for times out of order, a status byte that is
// not a channel message, a data byte above 127, a bad division, or a format and track count that do
// not fit together.
std::vector<std::uint8_t> EncodeSmf(std::span<const SmfTrackContent> tracks,
                                    const SmfWriteOptions& options = {});

// Encodes and writes the file; false when it cannot be written completely.
bool WriteSmfFile(const std::string& path, std::span<const SmfTrackContent> tracks,
                  const SmfWriteOptions& options = {});
