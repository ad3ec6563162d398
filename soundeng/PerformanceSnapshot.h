#pragma once
// What the audio thread publishes about a performance after every block, for the control thread's
// questions (position, music time, reference time, which segments play).

#include <cstdint>

inline constexpr int kMaxSegmentStates = 32;

struct StateSnapshot {
    std::uint32_t stateId = 0;
    std::uint32_t segmentId = 0;
    double position = 0.0; // ticks in the segment, inside its loop region
    double startMusicTime = 0.0;
};

struct PerformanceSnapshot {
    std::int64_t sampleClock = 0;   // frames rendered
    std::int64_t referenceTime = 0; // of sampleClock, 100 ns units
    double musicTime = 0.0;         // ticks at sampleClock
    double ticksPerSample = 0.0;    // current tempo
    std::uint64_t processedSequence = 0;
    std::uint32_t primaryStateId = 0;
    std::uint32_t primarySegmentId = 0;
    double primaryPosition = 0.0;   // last position of the primary segment, held after it ends
    std::int32_t paused = 0;
    std::int32_t stateCount = 0;
    StateSnapshot states[kMaxSegmentStates];
};
