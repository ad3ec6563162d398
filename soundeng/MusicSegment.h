#pragma once
// A segment: a Standard MIDI File loaded for playing, with its loop points, repeat count and start
// point, and the start it was last played with (its segment state).

#include "soundeng/EngineTypes.h"
#include "soundeng/SegmentData.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

class CAudioPath;
class CVLPerformance;
class SoundEngine;

// One start of a segment.
class CSegmentState {
public:
    // The position now playing, in ticks inside the loop region; 0 on success, negative when the
    // segment has never been started.
    int GetSeek(int* position) const;
    // The performance's music time at which it started; 0 on success.
    int GetStartTime(std::int64_t* musicTime) const;
    std::uint32_t Id() const { return m_stateId; }

private:
    friend class CMusicSegment;
    CVLPerformance* m_performance = nullptr;
    std::uint32_t m_stateId = 0;
    std::uint64_t m_sequence = 0; // the request that started it
    int m_startPoint = 0;
};

class CMusicSegment {
public:
    CMusicSegment(SoundEngine& engine, std::shared_ptr<const SegmentData> data);
    // Stops it where it still plays and gives back its instruments.
    ~CMusicSegment();
    CMusicSegment(const CMusicSegment&) = delete;
    CMusicSegment& operator=(const CMusicSegment&) = delete;

    // Null with the reason in `error` when the file is missing or damaged.
    static std::unique_ptr<CMusicSegment> FromFile(SoundEngine& engine, const std::string& path,
                                                   std::string* error = nullptr);

    // Makes the instruments the segment selects available to the synthesizer. 0 when all of them
    // can sound, negative when one cannot (it then stays silent).
    int Download(CVLPerformance* performance);
    void Unload();
    // Also counts `instrument` among the segment's instruments (the track's own, for a segment
    // that may select none).
    int DownloadInstrument(int instrument);

    // Plays on `path` (its performance's first path when null). Flags: kSegmentSecondary plays
    // beside the primary segment; kSegmentAlign lines it up with the primary segment. 0 on success.
    int Play(std::uint32_t flags, CAudioPath* path);
    int Stop(std::uint32_t flags = 0);
    // Loop passes after the first; kRepeatForever loops until stopped.
    int SetRepeats(std::uint32_t repeats);
    // Both 0 (or end <= begin): the whole segment, up to its "EOT" marker when it has one.
    int SetLoopPoints(int begin, int end);
    int SetStartPoint(int tick);
    int GetLength() const;
    bool IsPlaying() const;
    CSegmentState* GetSegmentState() { return &m_state; }

    std::uint32_t Id() const { return m_id; }
    const SegmentData& Data() const { return *m_data; }
    std::shared_ptr<const SegmentData> DataPointer() const { return m_data; }
    int LoopBegin() const { return m_loopBegin; }
    int LoopEnd() const { return m_loopEnd; }
    std::uint32_t Repeats() const { return m_repeats; }

    // The composer's track fields.
    int m_ordinal = 0;
    int m_volume = 127;

private:
    friend class CVLPerformance;
    void StartedAs(CVLPerformance* performance, std::uint32_t stateId, std::uint64_t sequence, int startPoint);

    SoundEngine& m_engine;
    std::shared_ptr<const SegmentData> m_data;
    std::uint32_t m_id;
    int m_loopBegin = 0;
    int m_loopEnd = 0;
    std::uint32_t m_repeats = 0;
    int m_startPoint = 0;
    CSegmentState m_state;
    std::bitset<128> m_acquired;
};
