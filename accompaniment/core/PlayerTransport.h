#pragma once
// Playing an accompaniment: preparing the three channels' segments, starting them together, pausing,
// resuming, winding and stopping, counting beats and cycles from the engine's notifications, stepping
// the tempo every so many cycles and stopping after a number of them, and the tempo and volume
// settings that act on the engine at once. The player's view drives it and shows what it reports.

#include "accompaniment/core/PlayerEngine.h"

#include <array>
#include <string>

class CSangatDoc;

class PlayerTransport {
public:
    enum class PlayState { Stopped, Playing, Paused };
    static constexpr int kWindTicks = 1536; // two beats

    // What the view shows of the playback.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnPlayStateChanged(PlayState state) = 0;
        // The poll timer must run (while playing) or stop.
        virtual void OnTimerNeeded(bool run) = 0;
        // ShownBeat() or ShownCycles() changed.
        virtual void OnBeatPanelChanged() = 0;
        // A tempo step is due: the view calls StepTempo once the notification that caused it has
        // been handled.
        virtual void PostTempoStep() = 0;
        // StepTempo changed the accompaniment's tempo.
        virtual void OnTempoStepped(float tempo) = 0;
    };

    // `tempFolder` (ending in "/") receives the channels' MIDI files.
    PlayerTransport(CSangatDoc& document, PlayerEngine& engine, std::string tempFolder, Listener& listener);

    // Builds the MIDI file and the segment of a channel from its current state and the accompaniment's
    // key. 0 on success, and when the channel is disabled or has no file (its old segment then stays);
    // negative when the file cannot be written or the segment not made.
    int PrepareChannel(int index);
    // The channel's MIDI file: "~sangat" + index + ".tmp" in the temporary folder.
    std::string TempMidiPath(int index) const;

    // The Play button: start when stopped, pause when playing, resume when paused.
    void PlayButton();
    // The Play/Stop command (the space bar): stop when playing, otherwise as the Play button.
    void PlayStopCommand();
    void StartPlayback();
    void PausePlayback();
    void ResumePlayback();
    void StopPlayback();
    // Moves every playing channel by `ticks` (positive forward), wrapping inside its loop; playing
    // goes on afterwards.
    void Wind(int ticks);

    // Takes the engine's pending notifications (the view's timer calls this while playing).
    void PollNotifications();
    // Adds the tempo step to the tempo when the result stays within 1..1000.
    void StepTempo();

    // The accompaniment's tempo on the first performance, relative to the main tempo of the first
    // composition started there.
    void ApplyTempo();
    // The channel's own tempo on the second performance, relative to the main tempo of the first
    // composition started there.
    void ApplyChannelTempo(int index);
    void ApplyChannelVolume(int index);
    void ApplyMasterVolume();

    PlayState State() const { return m_state; }
    // The slot whose segment drives the counters; -1 when none does.
    int ReferenceSlot() const { return m_referenceSlot; }
    int CycleCount() const { return m_cycleCount; }
    int StepCount() const { return m_stepCount; }
    int LoopCount() const { return m_loopCount; }
    // "Current Beat" and "Cycles Completed" as the beat panel shows them.
    int ShownBeat() const { return m_shownBeat; }
    int ShownCycles() const { return m_shownCycles; }
    float BaseTempo1() const { return m_baseTempo1; }
    float BaseTempo2() const { return m_baseTempo2; }
    // The position a channel was paused at (and resumes from).
    int PausedPosition(int index) const { return m_slots[static_cast<std::size_t>(index)].pausedPosition; }

private:
    // What a start left for pausing, winding and resuming a channel: those started are exactly the
    // channels that play until the next stop, whatever is chosen meanwhile.
    struct Slot {
        bool started = false;
        bool secondPerformance = false;
        PlayerEngine::StartAs start = PlayerEngine::StartAs::Primary;
        int pausedPosition = 0;
        int loopBegin = 0;
        int playLength = 0;
    };

    bool StartChannels(bool& loopPointsReplaced);
    void SetState(PlayState state);
    void ShowCounters(int beat, int cycles);
    int Completed() const;

    CSangatDoc& m_document;
    PlayerEngine& m_engine;
    std::string m_tempFolder;
    Listener& m_listener;

    PlayState m_state = PlayState::Stopped;
    int m_cycleCount = -1;
    int m_stepCount = 0;
    int m_loopCount = 0;
    int m_referenceSlot = -1;
    int m_shownBeat = 0;
    int m_shownCycles = 0;
    float m_baseTempo1 = 120.0f;
    float m_baseTempo2 = 120.0f;
    std::array<Slot, PlayerEngine::kSlots> m_slots{};
};
