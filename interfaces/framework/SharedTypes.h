#pragma once
// Types every part of the suite shares.

#include <cstdint>

using BYTE = std::uint8_t;

// Ticks per beat: also the audio engine's music-time resolution, so times pass without conversion.
inline constexpr int kTicksPerBeat = 768;

// A MIDI note number 0..127; kNoNote where a note name fails to parse.
using MidiNote = std::uint8_t;
inline constexpr int kNoNote = 128;

// The instrument identifier, also sent as the MIDI program number.
using instrumentID = std::uint8_t;

// Track modes.
enum TrackMode : int { kModeMelody = 0, kModePercussion = 1, kModeTanpura = 2 };

// Sort keys of part and note lists.
enum SortBy : int { kSortByStart = 0, kSortByEnd = 1 };

// Results of score-model operations.
enum errCode : int {
    kSuccess = 0,
    kNoteNotFound = 3,
    kMusPartNotFound = 4,
    kMessageAllocFailed = 5,
    kMessageRefused = 6,
    kNoGraph = 7,
};

// One time-stamped MIDI event. `time` is absolute while lists are built and a delta once the file
// writer has converted it.
struct MidiEvent {
    std::uint32_t time;
    std::uint8_t status;
    std::uint8_t data1;
    std::uint8_t data2;
    std::uint8_t data3;
};
static_assert(sizeof(MidiEvent) == 8);
