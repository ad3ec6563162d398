#pragma once
// What the engine tells the programs while it plays. The audio thread queues these records; the
// programs poll them on their own threads, so no engine thread ever calls into program code.

#include <cstdint>

enum class NotificationType : std::uint8_t {
    SegmentStart,  // a segment began to sound
    SegmentLoop,   // it wrapped from its loop end to its loop begin
    SegmentEnd,    // it reached its end (no repeats left)
    SegmentAbort,  // it was stopped before its end
    MeasureAndBeat // a beat of the segment began
};

// Which kinds a performance reports: segment notifications are on from the start, measure-and-beat
// notifications on request.
enum NotificationMask : std::uint32_t {
    kNotifySegment = 1,
    kNotifyMeasureAndBeat = 2,
};

struct EngineNotification {
    NotificationType type = NotificationType::SegmentStart;
    std::uint8_t performance = 0;
    std::int32_t beat = 0;          // MeasureAndBeat: the beat within the measure, 0 for the first
    std::int32_t measure = 0;       // MeasureAndBeat: the measure, counted from the segment's start
    std::uint32_t segmentId = 0;    // the CMusicSegment the event belongs to
    std::uint32_t stateId = 0;      // the start of it (each Play makes a new segment state)
    std::int64_t musicTime = 0;     // the performance's music time of the event, ticks
    std::int32_t segmentTick = 0;   // the position in the segment, ticks
};
