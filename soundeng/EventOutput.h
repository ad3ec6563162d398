#pragma once
// Where a performance's sequencer sends what it plays: channel messages on synthesizer channels,
// the volume of the channels a segment plays on, and notifications. Implemented by the engine core;
// called on the audio thread only.

#include "soundeng/Notifications.h"

#include <cstdint>

class EventOutput {
public:
    virtual ~EventOutput() = default;
    // `status` carries the message kind (its channel nibble is ignored); `idealSample` is the exact
    // time the message belongs to, in frames since the engine started.
    virtual void Channel(int synthChannel, std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                         double idealSample) = 0;
    // A segment's volume on one channel, in decibels (0 full, negative quieter).
    virtual void TrackGain(int synthChannel, double decibels) = 0;
    // The performance's master volume, in decibels, on all its channels.
    virtual void MasterGain(int performance, double decibels) = 0;
    virtual void Notify(const EngineNotification& notification) = 0;
};
