#pragma once
// The engine's real-time heart: it takes requests from the control thread, runs every performance's
// sequencer on the 64-frame grid, drives the synthesizer and publishes positions and notifications.
// Render() is the audio callback of every clock (sound card, silent real-time clock, offline
// renderer); it never locks, allocates or does I/O.

#include "soundeng/Commands.h"
#include "soundeng/EngineTypes.h"
#include "soundeng/EventOutput.h"
#include "soundeng/PerformanceSequencer.h"
#include "soundeng/PerformanceSnapshot.h"
#include "soundeng/ProgramMap.h"
#include "soundeng/Reverb.h"
#include "soundeng/SeqLock.h"
#include "soundeng/Synthesizer.h"

#include <readerwriterqueue/readerwriterqueue.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// How the synthesizer's channels are shared: each performance owns `pathsPerPerformance` blocks of
// 16 channels, performance p's path i being block p * pathsPerPerformance + i.
struct EngineLayout {
    int performances = 3;
    int pathsPerPerformance = 1;
    int Blocks() const { return performances * pathsPerPerformance; }
};

// Sees every channel message the engine sends, with the block it was sent before and the exact
// time it belongs to. For measurements and tests; set it only while no clock runs.
class EventTap {
public:
    virtual ~EventTap() = default;
    virtual void OnChannelMessage(std::int64_t blockSample, double idealSample, int synthChannel,
                                  std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
};

class EngineCore final : private EventOutput {
public:
    static constexpr int kMaxPerformances = 8;

    // With `reverb`, the engine's reverb is applied to the mix.
    EngineCore(Synthesizer& synth, const ProgramMap& programs, EngineLayout layout, bool reverb);
    ~EngineCore() override;

    const EngineLayout& Layout() const { return m_layout; }
    int BlockOf(int performance, int path) const { return performance * m_layout.pathsPerPerformance + path; }
    double SampleRate() const { return m_sampleRate; }

    // --- control thread (one producer) ---
    // Queues a request; false when the queue is full. The sequence number it got is LastSent().
    bool Send(Command command);
    std::uint64_t LastSent() const { return m_lastSent; }
    PerformanceSnapshot Snapshot(int performance) const;
    bool PollNotification(int performance, EngineNotification& notification);
    int ActiveVoices() const { return m_activeVoices.load(std::memory_order_relaxed); }
    std::int64_t FramesRendered() const { return m_framesRendered.load(std::memory_order_acquire); }
    // Linear output gain (1 full).
    void SetOutputGain(float gain) { m_outputGain.store(gain, std::memory_order_relaxed); }
    // The reference time of frame 0; a real-time clock sets it when it starts.
    void SetReferenceOrigin(std::int64_t referenceTime) { m_referenceOrigin.store(referenceTime); }
    std::int64_t ReferenceOrigin() const { return m_referenceOrigin.load(); }
    void SetTap(EventTap* tap) { m_tap = tap; }

    // --- the clock's thread ---
    void Render(float* left, float* right, int frames);

private:
    // Renders from the current block up to `wanted` frames (whole blocks, at least one), stopping
    // before the next block that something is due at; the frames rendered.
    int RenderChunk(int wanted);
    void Apply(const Command& command, std::int64_t blockStart);
    void Publish(std::int64_t blockEnd);
    void FlushNotifications();
    void UpdateExpression(int synthChannel);
    int PerformanceOfChannel(int synthChannel) const { return synthChannel / 16 / m_layout.pathsPerPerformance; }

    // EventOutput
    void Channel(int synthChannel, std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                 double idealSample) override;
    void TrackGain(int synthChannel, double decibels) override;
    void MasterGain(int performance, double decibels) override;
    void Notify(const EngineNotification& notification) override;

    Synthesizer& m_synth;
    const ProgramMap& m_programs;
    EngineLayout m_layout;
    double m_sampleRate;

    moodycamel::ReaderWriterQueue<Command> m_commands;
    std::uint64_t m_lastSent = 0;
    std::atomic<std::uint64_t> m_processed{0};

    std::array<PerformanceSequencer, kMaxPerformances> m_sequencers;
    std::vector<std::unique_ptr<moodycamel::ReaderWriterQueue<EngineNotification>>> m_notifications;
    std::vector<std::unique_ptr<SeqLock<PerformanceSnapshot>>> m_snapshots;

    // Channel volume: the segment's, the audio path's and the performance's, with the file's own
    // expression controller folded in; sent as expression (controller 11).
    std::vector<double> m_trackDecibels;
    std::vector<int> m_fileExpression;
    std::vector<int> m_sentExpression;
    std::vector<double> m_pathDecibels;
    std::array<double, kMaxPerformances> m_masterDecibels{};

    // FluidSynth renders several blocks in one call much faster than one at a time (each voice stays
    // in the cache), so the blocks up to the next event are rendered together.
    static constexpr int kMaxChunkFrames = 64 * kFramesPerBlock;
    std::int64_t m_blockStart = 0;
    std::array<float, kMaxChunkFrames> m_chunkLeft{};
    std::array<float, kMaxChunkFrames> m_chunkRight{};
    int m_chunkFrames = 0;
    int m_chunkUsed = 0; // frames of the chunk already handed out
    std::atomic<std::int64_t> m_framesRendered{0};
    std::atomic<std::int64_t> m_referenceOrigin{0};
    std::atomic<int> m_activeVoices{0};
    std::atomic<float> m_outputGain{1.0f};
    std::unique_ptr<Reverb> m_reverb;
    // Notifications of the chunk being rendered: queued only once the state they tell of is
    // published, so that a program never hears of an end while the engine still says it plays.
    std::array<EngineNotification, 256> m_pending{};
    std::size_t m_pendingCount = 0;
    EventTap* m_tap = nullptr;
};
