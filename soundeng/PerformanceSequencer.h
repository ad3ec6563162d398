#pragma once
// The sequencer of one performance, run on the audio thread.
//
// A performance has its own music-time clock (ticks, 768 per beat) that runs at its tempo from the
// moment the engine starts. Segment states map music time to positions in their segments, looping
// between loop points. Every scheduled item (an event, a beat, a loop wrap, a segment end) has an
// exact fractional frame time computed from the clock's anchor, never accumulated, so nothing drifts;
// an item is sent before the 64-frame block whose start is nearest to it, which bounds the error by
// half a block and centres it on 0. Tempo changes re-anchor the clock: requested ones at the block
// boundary they arrive at, a segment's own tempo events at their exact time.
//
// Nothing here allocates, locks or blocks.

#include "soundeng/Commands.h"
#include "soundeng/EventOutput.h"
#include "soundeng/PerformanceSnapshot.h"
#include "soundeng/SegmentData.h"

#include <array>
#include <cstdint>

class PerformanceSequencer {
public:
    PerformanceSequencer() = default;
    PerformanceSequencer(const PerformanceSequencer&) = delete;
    PerformanceSequencer& operator=(const PerformanceSequencer&) = delete;

    void Init(int index, double sampleRate, int firstBlock, EventOutput& output);

    // Applies a command addressed to this performance at block start `blockStart`.
    void Apply(const Command& command, std::int64_t blockStart);
    // Sends everything due before the block starting at `blockStart` (items nearer to it than to the
    // next block boundary).
    void Advance(std::int64_t blockStart);
    // After Advance(blockStart): the start of the first later block before which something is due (a
    // scheduled item, or the next step of a pitch-bend curve). Blocks before it can be rendered in one
    // go.
    std::int64_t NextDueBlock(std::int64_t blockStart) const;
    // The state after the block that ends at `blockEnd`.
    void Fill(PerformanceSnapshot& snapshot, std::int64_t blockEnd) const;

private:
    struct State {
        bool active = false;
        const SegmentData* data = nullptr;
        std::uint32_t segmentId = 0;
        std::uint32_t stateId = 0;
        int block = 0;
        bool primary = false;
        // position(mt) = posBase + (mt - mtBase) inside the current pass
        double posBase = 0.0;
        double mtBase = 0.0;
        double passEnd = 0.0;        // where the current pass ends: the loop end, or the end
        double startMusicTime = 0.0; // music time at which position 0 of the first pass would sound
        double loopBegin = 0.0;
        double loopEnd = 0.0;
        std::uint32_t repeatsLeft = 0;
        std::size_t nextEvent = 0;
        BeatPosition nextBeat;
        int volume = 127;
        int ordinal = 0;
        std::array<std::uint64_t, 32> sounding{}; // 16 channels x 128 keys
    };

    struct CurveState {
        bool active = false;
        int block = 0;
        double startMusicTime = 0.0;
        double durationTicks = 0.0;
        int startValue = 0;
        int endValue = 0;
        int resetValue = 0;
        int lastValue = -1;
        std::uint8_t shape = 0;
    };

    // Music time <-> frames with the current anchor.
    double MusicTimeAt(double sample) const { return m_anchorMusicTime + (sample - m_anchorSample) * m_ticksPerSample; }
    double SampleAt(double musicTime) const { return m_anchorSample + (musicTime - m_anchorMusicTime) / m_ticksPerSample; }
    void Reanchor(double sample, double musicTime, double ticksPerSample);
    double TicksPerSample(double beatsPerMinute) const;
    void ApplyTempoForPrimary(const State& state, double position, double sample);

    void Start(const SegmentStart& start, std::int64_t blockStart);
    void StopState(State& state, bool notify);
    void StopAll();
    void Pause(std::int64_t blockStart);
    void Resume(std::int64_t blockStart);

    // Places the state at `position`, which sounds at music time `musicTime`.
    void Seek(State& state, double position, double musicTime);
    bool LoopActive(const State& state) const;
    // Where the current pass of the state ends: its loop end, or its end.
    double EndTick(const State& state) const;
    double PositionAt(const State& state, double musicTime) const;

    // One item of a state: the earliest of its next event, next beat and boundary.
    enum class Item { None, Event, Beat, Boundary };
    Item NextItem(const State& state, double& musicTime) const;
    void ProcessItem(State& state, Item item, double musicTime);
    void SendEvent(State& state, const SequencedEvent& event, double sample);
    void Wrap(State& state, double musicTime);
    void ReleaseNotes(State& state, double sample);
    void ChaseState(const State& state, double position, double sample);
    void SendTrackGain(const State& state);
    void Notify(NotificationType type, const State& state, double musicTime, double position,
                const BeatPosition* beat = nullptr);
    void AdvanceCurve(std::int64_t blockStart);
    State* FindPrimary();
    int SynthChannel(const State& state, int fileChannel) const { return state.block * 16 + fileChannel; }

    int m_index = 0;
    int m_firstBlock = 0;
    double m_sampleRate = 44100.0;
    EventOutput* m_output = nullptr;

    double m_blockSample = 0.0; // start of the block being worked on
    double m_anchorSample = 0.0;
    double m_anchorMusicTime = 0.0;
    double m_ticksPerSample = 0.0;
    double m_tempoOverride = 120.0;   // beats per minute; 0 follows the primary segment's tempo
    double m_followedTempo = 120.0;   // the primary segment's tempo when following
    double m_masterTempo = 1.0;

    bool m_paused = false;
    double m_pausedMusicTime = 0.0;
    std::uint32_t m_notifyMask = kNotifySegment;
    std::uint32_t m_primaryStateId = 0;
    std::uint32_t m_primarySegmentId = 0;
    double m_lastPrimaryPosition = 0.0;

    std::array<State, kMaxSegmentStates> m_states;
    CurveState m_curve;

    // Scratch space of ChaseState, kept here so that nothing is allocated on the audio thread.
    struct ChaseScratch {
        std::int16_t program[16];
        std::int16_t bend[16];
        std::int16_t pressure[16];
        std::int16_t controller[16][128];
    };
    mutable ChaseScratch m_chase{};
};
