#pragma once
// A performance: one music-time clock with its tempo, the segments it plays on its audio paths, the
// instruments downloaded to it, its notifications, and messages sent to it at once (audition,
// program changes). Every call comes from the control thread and returns at once; what reaches the
// sound takes effect at the next 64-frame block.

#include "interfaces/framework/SharedTypes.h"
#include "soundeng/Commands.h"
#include "soundeng/EngineTypes.h"
#include "soundeng/MusicSegment.h"
#include "soundeng/Notifications.h"
#include "soundeng/PerformanceSnapshot.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

class CVLPerformance;
class SoundEngine;

// A block of 16 synthesizer channels of a performance, with its own volume.
class CAudioPath {
public:
    CAudioPath(CVLPerformance& performance, int block) : m_performance(performance), m_block(block) {}
    // Hundredths of a decibel: 0 full, -9600 silent. Applied at once (`milliseconds` is accepted for
    // callers that pass a fade time of 0).
    int SetVolume(long hundredthsOfDecibel, unsigned milliseconds = 0);
    CVLPerformance* Performance() { return &m_performance; }
    int Block() const { return m_block; }

private:
    CVLPerformance& m_performance;
    int m_block;
};

// The instruments downloaded to a performance. Downloading an instrument twice keeps it once.
class CInstrumentManager {
public:
    explicit CInstrumentManager(SoundEngine& engine) : m_engine(engine) {}
    ~CInstrumentManager();
    CInstrumentManager(const CInstrumentManager&) = delete;
    CInstrumentManager& operator=(const CInstrumentManager&) = delete;

    // 0 when the instrument can sound, negative when it stays silent.
    int Download(instrumentID instrument);
    bool IsDownloaded(instrumentID instrument) const { return m_downloaded.test(instrument & 0x7F); }
    // 0, or negative when it was not downloaded. A sample set nothing uses any more is freed.
    int UnloadInstrument(instrumentID instrument);
    int UnloadAll();

private:
    SoundEngine& m_engine;
    std::bitset<128> m_downloaded;
};

// The primary segment of a performance's loaded segments.
class CVLAudioTrack {
public:
    CMusicSegment* GetMusicSegment() const { return m_segment; }

private:
    friend class CVLPerformance;
    CMusicSegment* m_segment = nullptr;
};

class CVLPerformance {
public:
    CVLPerformance(SoundEngine& engine, int index);
    ~CVLPerformance();
    CVLPerformance(const CVLPerformance&) = delete;
    CVLPerformance& operator=(const CVLPerformance&) = delete;

    int Index() const { return m_index; }

    // --- the composer's segments ---
    // Replaces the segments loaded before. A file that is missing or damaged is left out; the others
    // load. 0 when every segment loaded, otherwise minus the number left out.
    int LoadSegments(const MIDI_SEGMENT* segments, int count);
    int NumSegments() const { return static_cast<int>(m_segments.size()); }
    // Beats per minute (1..1000), at once, also while playing; overrides the segments' own tempo.
    int SetTempo(float beatsPerMinute);
    // Starts every loaded segment at `start` (ticks), looping between its loop points when `loop`.
    int Play(int loop, int start, int = 0, void* = nullptr);
    // The same with `repeats` loop passes after the first (kRepeatForever: until stopped), after
    // which each segment plays on to its end.
    int PlayRepeating(int start, std::uint32_t repeats);
    int Stop();
    int Pause();
    int Resume();
    // The position now sounding, in ticks, inside the looped section.
    int GetTime() const;
    bool IsPlaying() const;
    // Volume 0..127 of the segment with that ordinal number, at once.
    int SetSegmentVolume(int ordinal, int volume);
    CVLAudioTrack* GetPrimaryTrack() { return &m_primaryTrack; }

    // --- instruments ---
    // Makes the instrument sound on `channel` (0..15) of this performance.
    int DownloadInstrument(instrumentID instrument, BYTE channel);
    int SendProgChange(instrumentID instrument, BYTE channel);
    CInstrumentManager* GetInstrManager() { return &m_instruments; }

    // --- time ---
    // Music time (ticks) and reference time (100 ns) now, and conversions at the present tempo.
    std::int64_t GetMusicTime() const;
    std::int64_t GetReferenceTime() const;
    std::int64_t MusicToReferenceTime(std::int64_t musicTime) const;
    std::int64_t ReferenceToMusicTime(std::int64_t referenceTime) const;

    // --- notifications (segment notifications are on from the start) ---
    void AddNotificationType(std::uint32_t mask);
    void RemoveNotificationType(std::uint32_t mask);
    // The oldest notification not yet taken; false when there is none.
    bool GetNotification(EngineNotification& notification);

    // --- messages at once (audition): errCode 0, 5 (no room for the message) or 6 (refused) ---
    errCode SendMidiMessage(BYTE channel, BYTE status, BYTE data1, BYTE data2);
    // A pitch-bend curve on all 16 channels, from `startValue` to `endValue` (0..16383) along
    // `shape` over `durationTicks` of this performance's music time, then back to the centre.
    errCode SendPitchBendCurve(int durationTicks, int startValue, int endValue, BYTE shape);

    // --- the player's audio paths, master tempo and volume ---
    // The next of the performance's audio paths (null when all are in use).
    CAudioPath* CreateStandardAudioPath();
    CAudioPath* GetDefaultAudioPath() { return m_paths.front().get(); }
    // A factor on every tempo of the performance (0.01..100).
    int SetMasterTempo(float factor);
    // Hundredths of a decibel on every channel of the performance; above 0 counts as 0.
    int SetMasterVolume(int hundredthsOfDecibel);
    // Tempo changes inside the segments drive the tempo (the player's performances), instead of
    // SetTempo's.
    int FollowSegmentTempo();

    // --- for CMusicSegment and the engine's owners ---
    int PlaySegment(CMusicSegment& segment, std::uint32_t flags, int block);
    int StopSegment(CMusicSegment& segment);
    void UpdatePlayingSegment(CMusicSegment& segment, CommandType type);
    PerformanceSnapshot Snapshot() const;
    SoundEngine& Engine() { return m_engine; }

private:
    Command MakeCommand(CommandType type) const;
    bool SendExpecting(const Command& command, bool playing, int position);

    SoundEngine& m_engine;
    int m_index;
    std::vector<std::unique_ptr<CAudioPath>> m_paths;
    std::size_t m_pathsHandedOut = 0;
    std::vector<std::unique_ptr<CMusicSegment>> m_segments;
    CVLAudioTrack m_primaryTrack;
    CInstrumentManager m_instruments;
    std::uint32_t m_notifyMask = kNotifySegment;

    // What the last request that starts or stops playback will make of it, until the audio thread
    // has taken that request.
    std::uint64_t m_expectedSequence = 0;
    bool m_expectPlaying = false;
    int m_expectedPosition = 0;
};
