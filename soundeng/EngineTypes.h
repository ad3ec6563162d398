#pragma once
// The records and constants the programs exchange with the audio engine.

#include "interfaces/framework/SharedTypes.h"

#include <cstdint>
#include <string>

// FluidSynth renders in blocks of this many frames; every event starts on a block boundary.
inline constexpr int kFramesPerBlock = 64;
// A performance (or an audio path of one) owns this many consecutive synthesizer channels.
inline constexpr int kChannelsPerBlock = 16;

// The composer's three performances.
enum PERFORMANCE_INDEX : int {
    kMainPerformance = 0,    // ordinary tracks at the main tempo
    kTanpuraPerformance = 1, // tanpura tracks at the tanpura tempo
    kLivePerformance = 2,    // instrument selection, auditioned notes, time base of MIDI capture
};

// One segment to load: a Standard MIDI File and how it plays.
struct MIDI_SEGMENT {
    std::string path;
    std::int32_t instrumentID = 0;
    std::int32_t loopBegin = 0; // loop begin and end in ticks; both 0 loop the whole segment
    std::int32_t loopEnd = 0;
    std::int32_t ordinal = 0;   // the file's ordinal number; SetTrackVolume addresses it
    std::int32_t volume = 127;  // 0..127
    std::int32_t reserved = 0;
};

// One MIDI input port as the port list shows it.
struct INFOPORT {
    char name[260] = {};           // display name, zero-terminated
    std::int32_t portClass = 0;    // 0: input
    std::int32_t portIndex = 0;    // the engine's own: the port's place in the enumeration
    std::int32_t portKind = 0;     // the engine's own: where the port comes from
    char reserved[28] = {};
};
static_assert(sizeof(INFOPORT) == 300);

inline constexpr std::int32_t kPortClassInput = 0;

// One captured MIDI message.
struct MIDI_IN_MESSAGE {
    std::int64_t referenceTime = 0; // reception time, monotonic, 100 ns units
    std::uint8_t status = 0;        // without the channel: 0x90 note on, 0x80 note off, ...
    std::uint8_t channel = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::uint8_t unused[4] = {};
};
static_assert(sizeof(MIDI_IN_MESSAGE) == 16);

// Reference time runs in units of 100 ns.
inline constexpr std::int64_t kReferenceTimePerSecond = 10'000'000;

// Flags of CMusicSegment::Play: a secondary segment plays beside the primary one; aligned, it plays
// from the point it would have reached had it started with the primary segment, from the next beat
// when that point has passed.
enum SegmentPlayFlags : std::uint32_t {
    kSegmentSecondary = 0x80,
    kSegmentAlign = 0x1000,
    kSegmentValidStartBeat = 0x80000,
    kSegmentSegmentEnd = 0x4000,
};

// Repeat count of a segment that loops until stopped.
inline constexpr std::uint32_t kRepeatForever = 0xFFFFFFFF;

// Pitch-bend curve shapes, the codes CNote::m_bendShape carries.
enum CurveShape : std::uint8_t {
    kCurveLinear = 0,
    kCurveInstant = 1,
    kCurveExponential = 2,
    kCurveLogarithmic = 3,
    kCurveSine = 4,
};

inline constexpr int kPitchBendCentre = 8192;
inline constexpr int kPitchBendMax = 16383;
