/*
 * Moves the accompaniment between stopped, playing and paused. Starting prepares each enabled
 * channel that has a file, then starts the segments and notes in m_slots what was started;
 * pausing, winding and resuming work from those notes. While it plays, PollNotifications follows
 * one reference channel to count cycles, update the counters, request tempo steps and stop after
 * the set number of cycles. The listener is told when the polling timer is needed and when the
 * state or the counters change.
 */
#include "accompaniment/core/PlayerTransport.h"

#include "accompaniment/core/KeyShift.h"
#include "accompaniment/core/SangatDoc.h"
#include "accompaniment/core/VolumeScale.h"
#include "interfaces/framework/Messages.h"

#include <cstdint>

namespace {

constexpr int kLoopPointsReplacedString = 42126;
constexpr float kMinTempo = 1.0f;
constexpr float kMaxTempo = 1000.0f;

// `position` moved by `ticks` inside a loop of `length` ticks that starts at `begin`. A channel with
// nothing to loop keeps its position.
int WrapInLoop(int position, int ticks, int begin, int length)
{
    if (length <= 0)
        return position;
    const std::int64_t moved = static_cast<std::int64_t>(position) - begin + ticks;
    // In C++ the remainder of a negative number is negative, so length is added before the second
    // remainder. Position 150 moved by -200 in a loop of 1000 that begins at 100 gives moved =
    // -150, then 850, and so position 950.
    return static_cast<int>(((moved % length) + length) % length) + begin;
}

// The tempo factor that plays a composition of main tempo `base` at `tempo`; a record without a tempo
// plays as it stands.
float TempoFactor(double tempo, float base) { return base > 0.0f ? static_cast<float>(tempo / base) : 1.0f; }

} // namespace

PlayerTransport::PlayerTransport(CSangatDoc& document, PlayerEngine& engine, std::string tempFolder,
                                 Listener& listener)
    : m_document(document), m_engine(engine), m_tempFolder(std::move(tempFolder)), m_listener(listener)
{
}

// Each channel has its own file, "~sangat1.tmp" for channel 1, so preparing one does not overwrite
// another's. The folder must end in "/".
std::string PlayerTransport::TempMidiPath(int index) const
{
    return m_tempFolder + "~sangat" + std::to_string(index) + ".tmp";
}

// Returns 0 both when the channel is ready and when it has nothing to play, so that a disabled
// channel does not block the start; -1 means a real failure.
int PlayerTransport::PrepareChannel(int index)
{
    PlayerChannel& channel = m_document.Channel(index);
    if (!channel.Settings().m_enabled || !channel.HasFile())
        return 0;
    // The old segment is removed before its MIDI file is written again under the same name.
    if (m_engine.HasSegment(index)) {
        m_engine.DestroySegment(index);
        m_engine.CollectGarbage();
    }
    // Without its private folder the player writes no file anywhere else.
    if (m_tempFolder.empty())
        return -1;
    const std::string path = TempMidiPath(index);
    // For key 11 and a composition at note 60 the difference is 11, which is above 6, so the shift
    // becomes -1.
    const int keyShift = ComputeKeyShift(m_document.Settings().m_key, channel.m_info.m_key);
    if (!channel.BuildMidiFile(path, keyShift, channel.m_info.m_loopEnd))
        return -1;
    if (m_engine.CreateSegment(index, path, channel.IsTanpura()) < 0)
        return -1;
    channel.ConnectInstruments(m_engine, index);
    return 0;
}

void PlayerTransport::PlayButton()
{
    switch (m_state) {
    case PlayState::Stopped:
        StartPlayback();
        break;
    case PlayState::Playing:
        PausePlayback();
        break;
    case PlayState::Paused:
        ResumePlayback();
        break;
    }
}

// Unlike the Play button this stops a playing accompaniment instead of pausing it; a paused one
// resumes.
void PlayerTransport::PlayStopCommand()
{
    if (m_state == PlayState::Playing)
        StopPlayback();
    else
        PlayButton();
}

void PlayerTransport::StartPlayback()
{
    if (m_state != PlayState::Stopped)
        return;
    // All channels are prepared before any starts, so a failure here returns with nothing
    // sounding, the timer untouched and the state still Stopped.
    for (int index = 0; index < CSangatDoc::kChannels; ++index)
        if (PrepareChannel(index) != 0)
            return;
    m_listener.OnTimerNeeded(true);
    // The first beat of the first bar raises this to 0, because no cycle is complete at that
    // moment.
    m_cycleCount = -1;
    m_loopCount = 0;
    m_stepCount = 0;
    bool loopPointsReplaced = false;
    if (!StartChannels(loopPointsReplaced)) {
        // Nothing half started stays behind: the player is stopped as it was.
        m_engine.StopAll();
        m_listener.OnTimerNeeded(false);
        m_slots = {};
        m_referenceSlot = -1;
        return;
    }
    // Needs the base tempo that StartChannels has just taken from the first channel of the first
    // performance.
    ApplyTempo();
    SetState(PlayState::Playing);
    if (loopPointsReplaced)
        ShowMessage(kLoopPointsReplacedString, MessageIcon::Information);
}

bool PlayerTransport::StartChannels(bool& loopPointsReplaced)
{
    m_slots = {};
    m_referenceSlot = -1;
    // Each performance needs one primary segment of its own, so the first channel is tracked
    // separately for each.
    bool firstOnFirst = true;
    bool firstOnSecond = true;
    for (int index = 0; index < CSangatDoc::kChannels; ++index) {
        PlayerChannel& channel = m_document.Channel(index);
        if (!channel.Settings().m_enabled || !channel.HasFile())
            continue;
        if (m_engine.RepeatForever(index) < 0)
            return false;
        // The call stands left of || on purpose: the other way round, one replaced loop would keep
        // later channels from getting their loop points.
        loopPointsReplaced = channel.ApplyLoopPoints(m_engine, index) || loopPointsReplaced;
        Slot& slot = m_slots[static_cast<std::size_t>(index)];
        slot.secondPerformance = channel.IsTanpura();
        // A reference, so clearing it below marks the right performance as having its primary.
        bool& first = slot.secondPerformance ? firstOnSecond : firstOnFirst;
        slot.start = first ? PlayerEngine::StartAs::Primary : PlayerEngine::StartAs::AlignedSecondary;
        if (slot.secondPerformance) {
            // The base tempo has to be set before ApplyChannelTempo divides by it.
            if (first)
                m_baseTempo2 = channel.m_info.m_tempo;
            ApplyChannelTempo(index);
        } else if (first) {
            m_baseTempo1 = channel.m_info.m_tempo;
            // Only a channel on the first performance can be the reference, since only that one
            // reports beats. With tanpura channels alone it stays -1 and no cycles are counted.
            m_referenceSlot = index;
        }
        first = false;
        if (m_engine.Play(index, slot.start) < 0)
            return false;
        // Set only after a successful start, as pausing and resuming act on just the slots marked
        // here.
        slot.started = true;
        const CVLFileInfo& info = channel.m_info;
        // Read after ApplyLoopPoints, which may have set both points in the record to 0.
        slot.loopBegin = info.m_loopStart < info.m_loopEnd ? info.m_loopStart : 0;
        slot.playLength = channel.m_playLength;
        ApplyChannelVolume(index);
    }
    return true;
}

void PlayerTransport::PausePlayback()
{
    if (m_state != PlayState::Playing)
        return;
    // Every position is read before any channel stops, so that a failure leaves all of them playing.
    std::array<int, PlayerEngine::kSlots> positions{};
    for (int index = 0; index < PlayerEngine::kSlots; ++index)
        if (m_slots[static_cast<std::size_t>(index)].started &&
            m_engine.GetSeek(index, positions[static_cast<std::size_t>(index)]) < 0)
            return;
    for (int index = 0; index < PlayerEngine::kSlots; ++index) {
        Slot& slot = m_slots[static_cast<std::size_t>(index)];
        if (!slot.started)
            continue;
        slot.pausedPosition = positions[static_cast<std::size_t>(index)];
        m_engine.Stop(index);
    }
    m_listener.OnTimerNeeded(false);
    SetState(PlayState::Paused);
}

void PlayerTransport::ResumePlayback()
{
    if (m_state != PlayState::Paused)
        return;
    // Every start point is set before any channel plays, so a failure here leaves the player
    // paused and silent.
    for (int index = 0; index < PlayerEngine::kSlots; ++index) {
        const Slot& slot = m_slots[static_cast<std::size_t>(index)];
        if (slot.started && m_engine.SetStartPoint(index, slot.pausedPosition) < 0)
            return;
    }
    m_listener.OnTimerNeeded(true);
    for (int index = 0; index < PlayerEngine::kSlots; ++index) {
        const Slot& slot = m_slots[static_cast<std::size_t>(index)];
        if (!slot.started)
            continue;
        // Uses the start mode from StartChannels in the same channel order, so the primary is
        // running again before the segments that align with it. If one fails, others may already
        // sound, so everything is stopped.
        if (m_engine.Play(index, slot.start) < 0) {
            StopPlayback();
            return;
        }
        ApplyChannelVolume(index);
    }
    SetState(PlayState::Playing);
}

void PlayerTransport::StopPlayback()
{
    m_engine.StopAll();
    m_listener.OnTimerNeeded(false);
    m_cycleCount = -1;
    m_loopCount = 0;
    m_referenceSlot = -1;
    // Clears the started marks, but the segments stay in the engine until PrepareChannel replaces
    // them.
    m_slots = {};
    ShowCounters(0, 0);
    SetState(PlayState::Stopped);
}

// Positive ticks go forward, negative ones back. Pausing first supplies the positions to move; if
// it fails, the state is still Playing and the method leaves the music as it was. Winding a paused
// accompaniment also sets it playing again.
void PlayerTransport::Wind(int ticks)
{
    if (m_state == PlayState::Playing)
        PausePlayback();
    if (m_state != PlayState::Paused)
        return;
    for (Slot& slot : m_slots)
        if (slot.started)
            slot.pausedPosition = WrapInLoop(slot.pausedPosition, ticks, slot.loopBegin, slot.playLength);
    ResumePlayback();
}

// With a step interval of 4, two steps done and 3 cycles since the last one, this gives 2 * 4 + 3
// = 11.
int PlayerTransport::Completed() const
{
    const std::int64_t completed =
        static_cast<std::int64_t>(m_stepCount) * m_document.Settings().m_stepInterval + m_cycleCount;
    return static_cast<int>(completed);
}

void PlayerTransport::PollNotifications()
{
    const AccompanimentDocument& settings = m_document.Settings();
    PlayerNotification notification;
    while (m_engine.GetNotification(notification)) {
        // A notification of a segment no longer held ends this round; the rest wait for the next.
        if (notification.slot < 0)
            return;
        // After StopPlayback the reference is -1, so the notifications still queued are taken and
        // ignored.
        if (notification.slot != m_referenceSlot)
            continue;
        if (notification.kind == PlayerNotification::Kind::SegmentLoop) {
            ++m_loopCount;
            continue;
        }
        if (notification.kind != PlayerNotification::Kind::MeasureAndBeat)
            continue;
        // Beats inside a bar repeat the cycle count already on show; only a bar's first beat
        // changes it.
        int cycles = m_shownCycles;
        if (notification.beat == 0) {
            ++m_cycleCount;
            cycles = Completed();
        }
        // With an interval of 4, the first beat of the fifth bar brings the count to 4. It goes
        // back to 0 as the step count rises, so Completed() still gives 4.
        if (settings.m_stepInterval != 0 && m_cycleCount == settings.m_stepInterval) {
            m_cycleCount = 0;
            ++m_stepCount;
            m_listener.PostTempoStep();
        }
        // The engine counts beats from 0, the panel from 1.
        ShowCounters(notification.beat + 1, cycles);
        // With a limit of 8 the stop comes on the first beat of the ninth bar, when eight cycles
        // have been played.
        if (settings.m_stopAfter != 0 && Completed() == settings.m_stopAfter) {
            m_cycleCount = 0;
            StopPlayback();
        }
    }
}

void PlayerTransport::StepTempo()
{
    AccompanimentDocument& settings = m_document.Settings();
    if (settings.m_tempoStep == 0 || settings.m_tempo >= kMaxTempo)
        return;
    const float tempo = settings.m_tempo + static_cast<float>(settings.m_tempoStep);
    // A step beyond the limits is dropped, not cut short: 995 plus 10 leaves the tempo at 995.
    if (tempo < kMinTempo || tempo > kMaxTempo)
        return;
    // The new tempo is written to the accompaniment itself, so it remains after playback stops.
    settings.m_tempo = tempo;
    m_listener.OnTempoStepped(tempo);
    ApplyTempo();
}

void PlayerTransport::ApplyTempo()
{
    // A tempo of 90 for a composition written at 120 gives a factor of 0.75.
    m_engine.SetMasterTempo(false, TempoFactor(m_document.Settings().m_tempo, m_baseTempo1));
}

void PlayerTransport::ApplyChannelTempo(int index)
{
    // The factor applies to the whole second performance, so all tanpura channels share it.
    m_engine.SetMasterTempo(true, TempoFactor(m_document.Channel(index).Settings().m_tempo, m_baseTempo2));
}

void PlayerTransport::ApplyChannelVolume(int index)
{
    const PlayerChannel& channel = m_document.Channel(index);
    const Slot& slot = m_slots[static_cast<std::size_t>(index)];
    // A channel not playing gets the volume on the performance it will play on.
    const bool second = slot.started ? slot.secondPerformance : channel.IsTanpura();
    m_engine.SetPathVolume(index, second, ChannelVolumeToHundredths(channel.Settings().m_volume));
}

void PlayerTransport::ApplyMasterVolume()
{
    const std::int32_t volume = MasterVolumeToHundredths(m_document.Settings().m_masterVolume);
    // Each performance has its own master volume, so both get the same value to keep the channels
    // in balance.
    m_engine.SetMasterVolume(false, volume);
    m_engine.SetMasterVolume(true, volume);
}

void PlayerTransport::SetState(PlayState state)
{
    // Stored before the listener is told, so that the new state is in place during the callback.
    m_state = state;
    m_listener.OnPlayStateChanged(state);
}

void PlayerTransport::ShowCounters(int beat, int cycles)
{
    // The callback carries no values, so the numbers are stored first; PollNotifications also
    // reads the cycle count back for later beats.
    m_shownBeat = beat;
    m_shownCycles = cycles;
    m_listener.OnBeatPanelChanged();
}
