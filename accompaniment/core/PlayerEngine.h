#pragma once
// What the player asks of the audio engine: one segment slot per channel, each channel playing on
// its own audio path of one of two performances (the first at the main tempo, the second, for
// tanpura channels, at the tanpura tempo), master tempo and volume per performance, and the first
// performance's notifications. The player talks to the engine only through this, so that tests can
// fake it and the program's logic does not depend on how the engine is built.

#include "interfaces/framework/SharedTypes.h"

#include <cstdint>
#include <span>
#include <string>

// One notification of the first performance.
struct PlayerNotification {
    enum class Kind { MeasureAndBeat, SegmentLoop, Other };
    Kind kind = Kind::Other;
    int beat = 0; // MeasureAndBeat: the beat within the bar, 0 for its first
    // The slot whose segment the notification belongs to; -1 when that segment is no longer held
    // (destroyed since), which the player treats as a failed look-up.
    int slot = -1;
};

class PlayerEngine {
public:
    static constexpr int kSlots = 3;

    virtual ~PlayerEngine() = default;

    // Replaces the segment of `slot` by one made from the MIDI file at `path`, for the second
    // performance when `secondPerformance`. 0 on success, negative when the file cannot be loaded
    // (the slot is then empty).
    virtual int CreateSegment(int slot, const std::string& path, bool secondPerformance) = 0;
    virtual bool HasSegment(int slot) const = 0;
    // Destroys the segment of `slot` (stopping it) and empties the slot.
    virtual void DestroySegment(int slot) = 0;
    // Frees what destroyed segments left behind.
    virtual void CollectGarbage() = 0;
    // Makes the instruments sound that the segment of `slot` plays, on its performance. 0 when all
    // can sound, negative when one cannot.
    virtual int ConnectInstruments(int slot, std::span<const instrumentID> instruments) = 0;

    // How a segment starts: the first of a performance as its primary segment, later ones beside
    // it, lined up with it from a beat.
    enum class StartAs { Primary, AlignedSecondary };

    // The segment of `slot`; 0 on success, negative on failure (also for an empty slot).
    // Loops until stopped.
    virtual int RepeatForever(int slot) = 0;
    // Both 0: the whole segment.
    virtual int SetLoopPoints(int slot, int begin, int end) = 0;
    // Starts it on audio path `slot` of its performance.
    virtual int Play(int slot, StartAs start) = 0;
    virtual int Stop(int slot) = 0;
    // The position now playing, in ticks.
    virtual int GetSeek(int slot, int& position) = 0;
    virtual int SetStartPoint(int slot, int position) = 0;

    // Audio path `slot` of a performance, in hundredths of a decibel.
    virtual void SetPathVolume(int slot, bool secondPerformance, long hundredthsOfDecibel) = 0;
    // A factor on the tempo of every segment of a performance.
    virtual void SetMasterTempo(bool secondPerformance, float factor) = 0;
    virtual void SetMasterVolume(bool secondPerformance, std::int32_t hundredthsOfDecibel) = 0;
    virtual void StopAll() = 0;

    // The oldest notification of the first performance not yet taken; false when there is none.
    virtual bool GetNotification(PlayerNotification& notification) = 0;
};
