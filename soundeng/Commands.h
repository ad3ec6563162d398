#pragma once
// Requests from the control thread to the audio thread. They travel through a lock-free queue of
// fixed capacity and take effect at the start of the next 64-frame block.

#include "soundeng/PerformanceSnapshot.h"

#include <cstdint>

class SegmentData;

enum class CommandType : std::uint8_t {
    StartSegment,      // one segment state; see SegmentStart
    StartPlan,         // several states that must start in the same block (plan)
    StopSegment,       // every state of segmentId
    StopPerformance,   // every state of the performance
    PausePerformance,  // hold positions, release sounding notes
    ResumePerformance, // go on from the held positions
    SetTempo,          // value: beats per minute; 0 follows the primary segment's tempo events
    SetMasterTempo,    // value: factor applied to every tempo of the performance
    SetMasterVolume,   // value: decibels, every channel of the performance
    SetPathVolume,     // block, value: decibels
    SetSegmentVolume,  // intValue: ordinal, data1: volume 0..127, on every state with that ordinal
    SetLoopPoints,     // segmentId, loopBegin/loopEnd in ticks
    SetRepeats,        // segmentId, repeats
    ChannelMessage,    // block, status (with channel), data1, data2: sent at once
    Curve,             // block, value: length in ticks, shape, start/end/resetValue: a pitch-bend
                       // curve on all 16 channels of the block
    SetNotifications,  // intValue: NotificationMask
};

struct SegmentStart {
    const SegmentData* data; // kept alive by the control thread until the audio thread lets go
    std::uint32_t segmentId;
    std::uint32_t stateId;
    std::int32_t block;    // synthesizer channel block of the audio path
    std::int32_t startTick;
    std::int32_t loopBegin;
    std::int32_t loopEnd;  // loopEnd <= loopBegin: the segment's own loop region
    std::uint32_t repeats; // loop passes after the first; kRepeatForever loops until stopped
    std::int32_t volume;   // 0..127
    std::int32_t ordinal;
    bool primary;          // the segment whose position GetTime reports; replaces the primary
    bool align;            // play from where it would be had it started with the primary
};

// Segment states that start together in one block: a performance's Play.
struct PlayPlan {
    int count = 0;
    SegmentStart starts[kMaxSegmentStates];
};

struct Command {
    CommandType type;
    std::uint8_t performance = 0;
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::uint8_t shape = 0;
    std::int32_t block = 0;
    std::int32_t channel = 0;
    std::int32_t intValue = 0;
    std::int32_t startValue = 0; // Curve
    std::int32_t endValue = 0;   // Curve
    std::int32_t resetValue = 0; // Curve
    std::uint32_t segmentId = 0;
    std::int32_t loopBegin = 0;
    std::int32_t loopEnd = 0;
    std::uint32_t repeats = 0;
    double value = 0.0;          // tempo, factor, decibels, curve duration in ticks
    SegmentStart start{};
    const PlayPlan* plan = nullptr;
    std::uint64_t sequence = 0;  // assigned when sent
};
