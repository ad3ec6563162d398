/*
 * Audio-side player of one performance: turns commands and the passing of sample frames into
 * channel messages, track gains and notifications. A single clock maps frames to music time from
 * an anchor, and each state maps music time to its own position through the pair posBase and
 * mtBase. Apply changes the states at a block start, Advance plays what is due in time order
 * across them, and Fill publishes the result. Init must come first, as it supplies the output and
 * sample rate. Each start brings one audioUsers count on its segment data, which is given back
 * when the state ends or can't begin.
 */
#include "soundeng/PerformanceSequencer.h"

#include "interfaces/framework/SharedTypes.h"
#include "soundeng/CurveShapes.h"
#include "soundeng/EngineTypes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Slack in ticks for comparing positions that carry floating-point rounding error.
constexpr double kEpsilon = 1e-6;
// Items handled in one block at most: a pathological loop of one tick at the fastest tempo cannot
// hold the audio thread; what is left goes on in the next block.
constexpr int kMaxItemsPerBlock = 100000;
// An aligned segment that arrives this late after its primary still plays from its start (its first
// events late by that much) rather than waiting for the next beat.
constexpr double kAlignGraceSeconds = 0.05;

bool IsNoteOn(std::uint8_t status, std::uint8_t velocity) { return (status & 0xF0) == 0x90 && velocity > 0; }

// MIDI allows a note-on with velocity 0 to stand for a note-off, so both forms count.
bool IsNoteOff(std::uint8_t status, std::uint8_t velocity)
{
    return (status & 0xF0) == 0x80 || ((status & 0xF0) == 0x90 && velocity == 0);
}

// A squared volume curve: 127 gives 0 dB and 64 about -11.9 dB. Zero has no logarithm, so it gets
// a fixed floor.
double VolumeToDecibels(int volume)
{
    if (volume <= 0)
        return -96.0;
    return 40.0 * std::log10(std::min(volume, 127) / 127.0);
}

} // namespace

// Keeps a pointer to the output, which must therefore outlive the sequencer.
void PerformanceSequencer::Init(int index, double sampleRate, int firstBlock, EventOutput& output)
{
    m_index = index;
    m_sampleRate = sampleRate;
    m_firstBlock = firstBlock;
    m_output = &output;
    // Needs m_sampleRate set above, because the rate is divided by it.
    m_ticksPerSample = TicksPerSample(m_tempoOverride);
}

// The master factor multiplies whichever tempo is passed in. At 48000 Hz and 120 beats per minute
// a beat lasts 24000 frames; with a master factor of 2 it lasts 12000.
double PerformanceSequencer::TicksPerSample(double beatsPerMinute) const
{
    return beatsPerMinute * m_masterTempo * kTicksPerBeat / (60.0 * m_sampleRate);
}

// Starts a new straight stretch of the clock. Callers pass MusicTimeAt of the same sample, worked
// out under the old rate, so music time stays continuous and only its speed changes.
void PerformanceSequencer::Reanchor(double sample, double musicTime, double ticksPerSample)
{
    m_anchorSample = sample;
    m_anchorMusicTime = musicTime;
    m_ticksPerSample = ticksPerSample;
}

// Does nothing while a fixed tempo is set or when the segment has no tempo events; the clock then
// keeps its present rate.
void PerformanceSequencer::ApplyTempoForPrimary(const State& state, double position, double sample)
{
    if (m_tempoOverride > 0.0 || !state.data->HasTempoEvents())
        return;
    // Converts microseconds per quarter note to beats per minute: 500000 gives 120.
    m_followedTempo = 60'000'000.0 / state.data->TempoAt(position);
    Reanchor(sample, MusicTimeAt(sample), TicksPerSample(m_followedTempo));
}

void PerformanceSequencer::Apply(const Command& command, std::int64_t blockStart)
{
    const auto sample = static_cast<double>(blockStart);
    // Set before the switch because stopping and seeking send their messages at this frame.
    m_blockSample = sample;
    switch (command.type) {
    case CommandType::StartSegment:
        Start(command.start, blockStart);
        break;
    case CommandType::StartPlan:
        // Stopping first frees the slots and ends a pause. The starts then share one frame, and a
        // tempo change made by one of them leaves the music time at that frame the same for the
        // next.
        StopAll();
        for (int i = 0; i < command.plan->count; ++i)
            Start(command.plan->starts[i], blockStart);
        break;
    case CommandType::StopSegment:
        for (State& state : m_states)
            if (state.active && state.segmentId == command.segmentId)
                StopState(state, true);
        break;
    case CommandType::StopPerformance:
        StopAll();
        break;
    case CommandType::PausePerformance:
        Pause(blockStart);
        break;
    case CommandType::ResumePerformance:
        Resume(blockStart);
        break;
    case CommandType::SetTempo:
        // Zero is kept, meaning that the segments' tempo is followed; 0.4 is raised to 1.
        m_tempoOverride = std::clamp(command.value, 0.0, 1000.0);
        if (m_tempoOverride > 0.0 && m_tempoOverride < 1.0)
            m_tempoOverride = 1.0;
        // Dropping the override returns to the last tempo taken from a segment.
        Reanchor(sample, MusicTimeAt(sample),
                 TicksPerSample(m_tempoOverride > 0.0 ? m_tempoOverride : m_followedTempo));
        break;
    case CommandType::SetMasterTempo:
        // Must be stored before Reanchor, since TicksPerSample reads it.
        m_masterTempo = std::clamp(command.value, 0.01, 100.0);
        Reanchor(sample, MusicTimeAt(sample),
                 TicksPerSample(m_tempoOverride > 0.0 ? m_tempoOverride : m_followedTempo));
        break;
    case CommandType::SetMasterVolume:
        m_output->MasterGain(m_index, command.value);
        break;
    case CommandType::SetSegmentVolume:
        for (State& state : m_states) {
            if (state.active && state.ordinal == command.intValue) {
                state.volume = command.data1;
                SendTrackGain(state);
            }
        }
        break;
    case CommandType::SetLoopPoints:
    case CommandType::SetRepeats: {
        // While paused, positions are measured at the frozen time. Resume later shifts mtBase from
        // there, so using the running clock would skip the pause.
        const double musicTime = m_paused ? m_pausedMusicTime : MusicTimeAt(sample);
        for (State& state : m_states) {
            if (!state.active || state.segmentId != command.segmentId)
                continue;
            const double position = PositionAt(state, musicTime);
            if (command.type == CommandType::SetRepeats) {
                state.repeatsLeft = command.repeats;
            } else if (command.loopEnd > command.loopBegin) {
                state.loopBegin = command.loopBegin;
                state.loopEnd = command.loopEnd;
            } else {
                // An empty or reversed range selects the segment's default loop from tick 0.
                state.loopBegin = 0.0;
                state.loopEnd = state.data->DefaultLoopEnd();
            }
            // The pass goes on from where it is; only where it ends changes.
            state.posBase = position;
            state.mtBase = musicTime;
            // If the new loop end is already behind, the pass runs on to the segment's end. With a
            // loop of 0 to 480 and a position of 900, it wraps only there, if repeats remain.
            state.passEnd = LoopActive(state) && position < state.loopEnd - kEpsilon ? state.loopEnd : EndTick(state);
        }
        break;
    }
    case CommandType::Curve:
        // A new curve replaces one still running, without sending the old one's end or reset
        // value.
        m_curve = {};
        m_curve.active = true;
        m_curve.block = command.block;
        // The curve is timed in music ticks, so a tempo change stretches or shortens it.
        m_curve.startMusicTime = MusicTimeAt(sample);
        m_curve.durationTicks = std::max(0.0, command.value);
        m_curve.startValue = command.startValue;
        m_curve.endValue = command.endValue;
        m_curve.resetValue = command.resetValue;
        m_curve.shape = command.shape;
        break;
    case CommandType::SetNotifications:
        m_notifyMask = static_cast<std::uint32_t>(command.intValue);
        break;
    default:
        break;
    }
}

// Fills a free slot and sets it playing from the start tick, at once or aligned to the primary.
void PerformanceSequencer::Start(const SegmentStart& start, std::int64_t blockStart)
{
    // Starting anything ends a pause. This comes before the new state exists, so that the shift
    // made by Resume doesn't move it as well.
    if (m_paused)
        Resume(blockStart);
    State* slot = nullptr;
    for (State& state : m_states) {
        if (!state.active) {
            slot = &state;
            break;
        }
    }
    if (!slot) {
        // No state will take over the data, so the count that came with the start is returned
        // here.
        start.data->audioUsers.fetch_sub(1);
        return;
    }
    // At most one state is primary, so the old one is stopped and reported as aborted.
    if (start.primary) {
        if (State* old = FindPrimary())
            StopState(*old, true);
    }
    State& state = *slot;
    // Clears what the slot's previous user left, including its record of sounding keys.
    state = State{};
    state.active = true;
    state.data = start.data;
    state.segmentId = start.segmentId;
    state.stateId = start.stateId;
    state.block = start.block;
    state.primary = start.primary;
    state.volume = start.volume;
    state.ordinal = start.ordinal;
    state.repeatsLeft = start.repeats;
    if (start.loopEnd > start.loopBegin) {
        state.loopBegin = start.loopBegin;
        state.loopEnd = start.loopEnd;
    } else {
        state.loopBegin = 0.0;
        state.loopEnd = state.data->DefaultLoopEnd();
    }

    const auto sample = static_cast<double>(blockStart);
    const double now = MusicTimeAt(sample);
    double position = std::max(0, start.startTick);
    double musicTime = now;
    // A primary start looks for nothing to align with and so begins at this block.
    const State* primary = start.primary ? nullptr : FindPrimary();
    if (start.align && primary) {
        const double elapsed = std::max(0.0, now - primary->startMusicTime);
        // Converts the grace time to ticks at the present tempo; at 1000 ticks per second it is 50
        // ticks. The start is dated back to the primary's, so events already due go out late and
        // the two stay in step.
        if (elapsed <= kAlignGraceSeconds * m_sampleRate * m_ticksPerSample) {
            musicTime = primary->startMusicTime;
        } else {
            // The position it would have reached had it begun with the primary. With a loop of 0
            // to 1920, a value of 2000 folds back to 80.
            double aligned = position + elapsed;
            if (LoopActive(state) && aligned >= state.loopEnd) {
                const double loopLength = state.loopEnd - state.loopBegin;
                aligned = state.loopBegin + std::fmod(aligned - state.loopEnd, loopLength);
            }
            const BeatPosition beat = state.data->NextBeat(aligned, false);
            // Waits as many ticks as the beat is ahead: at position 1000 with the next beat at
            // 1440, playing begins 440 ticks from now at 1440.
            musicTime = now + (beat.tick - aligned);
            position = beat.tick;
        }
    }
    state.startMusicTime = musicTime;
    if (state.primary) {
        m_primaryStateId = state.stateId;
        m_primarySegmentId = state.segmentId;
        m_lastPrimaryPosition = position;
        // Comes before Seek, which converts music time to frames and needs the new rate.
        ApplyTempoForPrimary(state, position, sample);
    }
    SendTrackGain(state);
    Seek(state, position, musicTime);
    Notify(NotificationType::SegmentStart, state, musicTime, position);
}

// Ties a position to a music time and sets the next event, next beat and end of the pass to match.
// A position at or beyond the loop end gets a pass that runs to the segment's end.
void PerformanceSequencer::Seek(State& state, double position, double musicTime)
{
    state.posBase = position;
    state.mtBase = musicTime;
    state.nextEvent = state.data->FirstEventAtOrAfter(position);
    state.nextBeat = state.data->NextBeat(position, false);
    state.passEnd = LoopActive(state) && position < state.loopEnd - kEpsilon ? state.loopEnd : EndTick(state);
    // A start dated back would give a frame before this block, so the controller state is sent no
    // earlier than the block itself.
    ChaseState(state, position, std::max(SampleAt(musicTime), m_blockSample));
}

// The minimum length keeps a loop of no length from wrapping forever, and from becoming a divisor
// of zero where positions are folded.
bool PerformanceSequencer::LoopActive(const State& state) const
{
    return state.repeatsLeft > 0 && state.loopEnd > state.loopBegin + kEpsilon;
}

// A loop end beyond the segment's length extends the pass with silence: length 1800 and loop end
// 1920 give 1920 while repeats remain.
double PerformanceSequencer::EndTick(const State& state) const
{
    return std::max(state.data->Length(), LoopActive(state) ? state.loopEnd : 0.0);
}

// Folds a time beyond the pass back into the loop, because Fill asks for the block's end while
// Advance has handled items only to its middle. With a loop of 480 to 960, a pass from 0 and 1000
// ticks elapsed, the result is 520. Without a loop it stops at the end.
double PerformanceSequencer::PositionAt(const State& state, double musicTime) const
{
    double position = state.posBase + (musicTime - state.mtBase);
    if (position < state.posBase)
        return state.posBase; // an aligned start that has not begun yet
    if (position >= state.passEnd) {
        if (LoopActive(state)) {
            const double loopLength = state.loopEnd - state.loopBegin;
            position = state.loopBegin + std::fmod(position - state.passEnd, loopLength);
        } else {
            position = state.passEnd;
        }
    }
    return position;
}

// Finds the earliest item of one state. The comparisons use <= in the order boundary, beat, event,
// so at equal times the event goes first, then the beat, and the boundary last. Events at the end
// of the pass are not part of it; after a wrap, playing goes on from the loop's beginning.
PerformanceSequencer::Item PerformanceSequencer::NextItem(const State& state, double& musicTime) const
{
    const auto events = state.data->Events();
    Item item = Item::Boundary;
    musicTime = state.mtBase + (state.passEnd - state.posBase);
    if ((m_notifyMask & kNotifyMeasureAndBeat) && state.nextBeat.tick < state.passEnd - kEpsilon) {
        const double beatTime = state.mtBase + (state.nextBeat.tick - state.posBase);
        if (beatTime <= musicTime) {
            musicTime = beatTime;
            item = Item::Beat;
        }
    }
    if (state.nextEvent < events.size() && events[state.nextEvent].tick < state.passEnd - kEpsilon) {
        const double eventTime = state.mtBase + (events[state.nextEvent].tick - state.posBase);
        if (eventTime <= musicTime) {
            musicTime = eventTime;
            item = Item::Event;
        }
    }
    return item;
}

void PerformanceSequencer::Advance(std::int64_t blockStart)
{
    m_blockSample = static_cast<double>(blockStart);
    // Runs before the pause check, so a bend curve goes on while the segments are held.
    AdvanceCurve(blockStart);
    if (m_paused)
        return;
    // Looks half a block ahead, which places an item at the nearest block start: frame 20 goes out
    // with block 0, frame 40 with block 64.
    const double limit = static_cast<double>(blockStart) + kFramesPerBlock / 2.0;
    // The states are searched again after each item, because an item can change the tempo, wrap a
    // state or end it. On equal times the earlier slot goes first.
    for (int handled = 0; handled < kMaxItemsPerBlock; ++handled) {
        State* best = nullptr;
        Item bestItem = Item::None;
        double bestTime = 0.0;
        for (State& state : m_states) {
            if (!state.active)
                continue;
            double musicTime = 0.0;
            const Item item = NextItem(state, musicTime);
            if (!best || musicTime < bestTime) {
                best = &state;
                bestItem = item;
                bestTime = musicTime;
            }
        }
        if (!best || SampleAt(bestTime) >= limit)
            return;
        ProcessItem(*best, bestItem, bestTime);
    }
}

// Tells the caller how long nothing will happen, and must agree with the limit in Advance. An item
// at frame 200 is due at block 192, since 200 is below 224 but not below 160. The largest integer
// means nothing is due; a running curve needs every block.
std::int64_t PerformanceSequencer::NextDueBlock(std::int64_t blockStart) const
{
    const std::int64_t next = blockStart + kFramesPerBlock;
    if (m_curve.active)
        return next;
    if (m_paused)
        return std::numeric_limits<std::int64_t>::max();
    double earliest = std::numeric_limits<double>::infinity();
    for (const State& state : m_states) {
        if (!state.active)
            continue;
        double musicTime = 0.0;
        NextItem(state, musicTime);
        earliest = std::min(earliest, SampleAt(musicTime));
    }
    if (!std::isfinite(earliest))
        return std::numeric_limits<std::int64_t>::max();
    // An item at frame t is sent before the first block B with t < B + 32.
    const double due = (std::floor((earliest - kFramesPerBlock / 2.0) / kFramesPerBlock) + 1.0) * kFramesPerBlock;
    // Turning a double too large for the integer type into one is undefined, so far-off times
    // count as never.
    if (due >= static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2))
        return std::numeric_limits<std::int64_t>::max();
    // An overdue item is still answered with the next block, never an earlier one.
    return std::max(next, static_cast<std::int64_t>(due));
}

// Carries out one item and moves the state beyond it, so that NextItem doesn't return the same
// item again.
void PerformanceSequencer::ProcessItem(State& state, Item item, double musicTime)
{
    const double sample = SampleAt(musicTime);
    switch (item) {
    case Item::Event:
        SendEvent(state, state.data->Events()[state.nextEvent++], sample);
        break;
    case Item::Beat: {
        // A copy, because nextBeat is overwritten below.
        const BeatPosition beat = state.nextBeat;
        Notify(NotificationType::MeasureAndBeat, state, musicTime, beat.tick, &beat);
        state.nextBeat = state.data->NextBeat(beat.tick, true);
        break;
    }
    case Item::Boundary:
        if (LoopActive(state)) {
            Wrap(state, musicTime);
        } else {
            // The data is used for the last time before its count is dropped, so this order must
            // stay. The end position is stored because an inactive state no longer supplies one to
            // the snapshot.
            ReleaseNotes(state, sample);
            if (state.primary)
                m_lastPrimaryPosition = state.passEnd;
            Notify(NotificationType::SegmentEnd, state, musicTime, state.passEnd);
            state.active = false;
            state.data->audioUsers.fetch_sub(1);
        }
        break;
    case Item::None:
        break;
    }
}

// Tempo events steer the clock and are not passed on, and then only from the primary while no
// override is set. Other events go to the output, with note events also tracked in sounding.
void PerformanceSequencer::SendEvent(State& state, const SequencedEvent& event, double sample)
{
    if (event.kind == EventKind::Tempo) {
        if (state.primary && m_tempoOverride <= 0.0) {
            m_followedTempo = 60'000'000.0 / event.microsecondsPerQuarter;
            Reanchor(sample, MusicTimeAt(sample), TicksPerSample(m_followedTempo));
        }
        return;
    }
    const int channel = event.status & 0x0F;
    // Two 64-bit words per channel cover the 128 keys: channel 2, key 70 is word 5, bit 6.
    const std::size_t word = static_cast<std::size_t>(channel) * 2 + (event.data1 >> 6);
    const std::uint64_t bit = std::uint64_t{1} << (event.data1 & 63);
    if (IsNoteOn(event.status, event.data2))
        state.sounding[word] |= bit;
    else if (IsNoteOff(event.status, event.data2))
        state.sounding[word] &= ~bit;
    m_output->Channel(SynthChannel(state, channel), event.status, event.data1, event.data2, sample);
}

// Begins the next pass at the boundary's own music time, not at the block's, so rounding to blocks
// doesn't add up over many passes.
void PerformanceSequencer::Wrap(State& state, double musicTime)
{
    const double sample = SampleAt(musicTime);
    // A note whose note-off lies beyond the loop end would otherwise go on sounding.
    ReleaseNotes(state, sample);
    // Must come before Seek, which uses the count to choose where the pass ends. With 2 repeats
    // the section is heard three times, and the last pass runs to the segment's end.
    if (state.repeatsLeft != kRepeatForever)
        --state.repeatsLeft;
    // Returns to the tempo in force at the loop's beginning, undoing changes made inside the loop.
    if (state.primary)
        ApplyTempoForPrimary(state, state.loopBegin, sample);
    Seek(state, state.loopBegin, musicTime);
    Notify(NotificationType::SegmentLoop, state, musicTime, state.loopBegin);
}

// Sends a note-off for each key this state has sounding, then lifts the sustain pedal on the
// channels the segment uses; a held pedal would keep the released notes ringing.
void PerformanceSequencer::ReleaseNotes(State& state, double sample)
{
    const std::uint16_t used = state.data->ChannelsUsed();
    for (int channel = 0; channel < 16; ++channel) {
        for (int half = 0; half < 2; ++half) {
            std::uint64_t bits = state.sounding[static_cast<std::size_t>(channel * 2 + half)];
            while (bits) {
                // Takes the lowest set bit as the key, and the next line clears that bit, so the
                // loop runs once per sounding key.
                const int key = half * 64 + __builtin_ctzll(bits);
                bits &= bits - 1;
                m_output->Channel(SynthChannel(state, channel), 0x80, static_cast<std::uint8_t>(key), 0, sample);
            }
            state.sounding[static_cast<std::size_t>(channel * 2 + half)] = 0;
        }
        if (used & (1u << channel))
            m_output->Channel(SynthChannel(state, channel), 0xB0, 64, 0, sample);
    }
}

// Brings the channels to the state they would have had if the segment had been played up to this
// position. Later events overwrite earlier ones in m_chase, so one final value per setting is sent
// instead of the whole history.
void PerformanceSequencer::ChaseState(const State& state, double position, double sample)
{
    std::memset(&m_chase, 0xFF, sizeof m_chase); // every entry -1: not set
    const auto events = state.data->Events();
    const auto stateEvents = state.data->StateEvents();
    // Events exactly at the position are left out, because normal playing sends them.
    const std::size_t end = state.data->FirstStateEventAtOrAfter(position);
    for (std::size_t i = 0; i < end; ++i) {
        const SequencedEvent& event = events[stateEvents[i]];
        const int channel = event.status & 0x0F;
        switch (event.status & 0xF0) {
        case 0xB0:
            m_chase.controller[channel][event.data1 & 0x7F] = event.data2;
            break;
        case 0xC0:
            m_chase.program[channel] = event.data1;
            break;
        case 0xD0:
            m_chase.pressure[channel] = event.data1;
            break;
        case 0xE0:
            // Joins the two seven-bit halves, low half first: 0 and 64 give 8192.
            m_chase.bend[channel] = static_cast<std::int16_t>(event.data1 | (event.data2 << 7));
            break;
        default:
            break;
        }
    }
    const std::uint16_t used = state.data->ChannelsUsed();
    for (int channel = 0; channel < 16; ++channel) {
        if (!(used & (1u << channel)))
            continue;
        const int synthChannel = SynthChannel(state, channel);
        if (m_chase.program[channel] >= 0)
            m_output->Channel(synthChannel, 0xC0, static_cast<std::uint8_t>(m_chase.program[channel]), 0, sample);
        // Starts at 1 and skips 32 because 0 and 32 select banks in MIDI; 120 and up are channel
        // mode messages, not settings. The pedal, 64, is sent as 0 when the segment never set it,
        // so one left down is lifted.
        for (int controller = 1; controller < 120; ++controller) {
            const int value = m_chase.controller[channel][controller];
            if (controller == 32 || (value < 0 && controller != 64))
                continue;
            m_output->Channel(synthChannel, 0xB0, static_cast<std::uint8_t>(controller),
                              static_cast<std::uint8_t>(std::max(value, 0)), sample);
        }
        if (m_chase.pressure[channel] >= 0)
            m_output->Channel(synthChannel, 0xD0, static_cast<std::uint8_t>(m_chase.pressure[channel]), 0, sample);
        // A bend left over from before the jump is centred if the segment has set none by this
        // position.
        const int bend = m_chase.bend[channel] >= 0 ? m_chase.bend[channel] : kPitchBendCentre;
        m_output->Channel(synthChannel, 0xE0, static_cast<std::uint8_t>(bend & 0x7F),
                          static_cast<std::uint8_t>(bend >> 7), sample);
    }
}

// Touches only the channels the segment uses, so segments sharing a block on different channels
// keep separate volumes.
void PerformanceSequencer::SendTrackGain(const State& state)
{
    const double decibels = VolumeToDecibels(state.volume);
    const std::uint16_t used = state.data->ChannelsUsed();
    for (int channel = 0; channel < 16; ++channel)
        if (used & (1u << channel))
            m_output->TrackGain(SynthChannel(state, channel), decibels);
}

// Ends a state early. Notes are released and the position is read while the state and its data are
// still held; the count is dropped last.
void PerformanceSequencer::StopState(State& state, bool notify)
{
    const double sample = m_blockSample;
    ReleaseNotes(state, sample);
    // A paused state stands at the frozen time, as the clock itself has run on.
    if (state.primary)
        m_lastPrimaryPosition = PositionAt(state, m_paused ? m_pausedMusicTime : MusicTimeAt(sample));
    if (notify)
        Notify(NotificationType::SegmentAbort, state, MusicTimeAt(sample), m_lastPrimaryPosition);
    state.active = false;
    state.data->audioUsers.fetch_sub(1);
}

void PerformanceSequencer::StopAll()
{
    std::uint64_t blocks = 0;
    for (State& state : m_states) {
        if (!state.active)
            continue;
        // One bit per block, so a block shared by several states is reset once.
        blocks |= std::uint64_t{1} << (state.block & 63);
        StopState(state, true);
    }
    // Only this performance's own channels are reset: notes off, sustain off, bend centred.
    for (int block = 0; block < 64; ++block) {
        if (!(blocks & (std::uint64_t{1} << block)))
            continue;
        for (int channel = 0; channel < 16; ++channel) {
            const int synthChannel = block * 16 + channel;
            m_output->Channel(synthChannel, 0xB0, 64, 0, m_blockSample);
            // All notes off also reaches notes that didn't come from a segment and so are in no
            // state's record.
            m_output->Channel(synthChannel, 0xB0, 123, 0, m_blockSample);
            m_output->Channel(synthChannel, 0xE0, kPitchBendCentre & 0x7F, kPitchBendCentre >> 7, m_blockSample);
        }
    }
    // Cleared last, because StopState reads it to find the position of a paused primary.
    m_paused = false;
}

// Music time itself keeps running; only the moment of the pause is stored. A second pause is
// ignored, as it would overwrite that moment.
void PerformanceSequencer::Pause(std::int64_t blockStart)
{
    if (m_paused)
        return;
    const auto sample = static_cast<double>(blockStart);
    m_pausedMusicTime = MusicTimeAt(sample);
    for (State& state : m_states)
        if (state.active)
            ReleaseNotes(state, sample);
    m_paused = true;
}

// Moves the states forward by the length of the pause, so their positions go on where they
// stopped. Paused at 1000 and resumed at 1600, a state with mtBase 200 gets 800 and still stands
// 800 ticks into its pass. startMusicTime moves too, which keeps the pause out of later alignment.
void PerformanceSequencer::Resume(std::int64_t blockStart)
{
    if (!m_paused)
        return;
    const double shift = MusicTimeAt(static_cast<double>(blockStart)) - m_pausedMusicTime;
    for (State& state : m_states) {
        if (!state.active)
            continue;
        state.mtBase += shift;
        state.startMusicTime += shift;
    }
    m_paused = false;
}

void PerformanceSequencer::AdvanceCurve(std::int64_t blockStart)
{
    if (!m_curve.active)
        return;
    const auto sample = static_cast<double>(blockStart);
    const double elapsed = MusicTimeAt(sample) - m_curve.startMusicTime;
    // A curve of no length counts as finished, which also avoids dividing by zero.
    const double x = m_curve.durationTicks > 0.0 ? elapsed / m_curve.durationTicks : 1.0;
    auto send = [&](int value) {
        value = std::clamp(value, 0, kPitchBendMax);
        // A value equal to the last one sent is skipped, sparing the output 16 messages per block.
        if (value == m_curve.lastValue)
            return;
        m_curve.lastValue = value;
        for (int channel = 0; channel < 16; ++channel)
            m_output->Channel(m_curve.block * 16 + channel, 0xE0, static_cast<std::uint8_t>(value & 0x7F),
                              static_cast<std::uint8_t>(value >> 7), sample);
    };
    // Past the end the shape isn't evaluated: the end value and then the reset value go out at the
    // same frame.
    if (x >= 1.0) {
        send(m_curve.endValue);
        send(m_curve.resetValue);
        m_curve.active = false;
        return;
    }
    const double fraction = CurveFraction(m_curve.shape, x);
    // Halfway from 8192 to 16383 is 12287.5, which rounds to 12288.
    send(static_cast<int>(std::lround(m_curve.startValue + (m_curve.endValue - m_curve.startValue) * fraction)));
}

PerformanceSequencer::State* PerformanceSequencer::FindPrimary()
{
    for (State& state : m_states)
        if (state.active && state.primary)
            return &state;
    return nullptr;
}

// Start, loop, end and abort share one mask bit, while beats have their own. Beat and measure are
// filled in only when a beat is passed.
void PerformanceSequencer::Notify(NotificationType type, const State& state, double musicTime, double position,
                                  const BeatPosition* beat)
{
    const std::uint32_t needed = type == NotificationType::MeasureAndBeat ? kNotifyMeasureAndBeat : kNotifySegment;
    if (!(m_notifyMask & needed))
        return;
    EngineNotification notification;
    notification.type = type;
    notification.performance = static_cast<std::uint8_t>(m_index);
    notification.segmentId = state.segmentId;
    notification.stateId = state.stateId;
    notification.musicTime = static_cast<std::int64_t>(std::floor(musicTime));
    // The slack keeps 959.9999999 from being reported as 959.
    notification.segmentTick = static_cast<std::int32_t>(std::floor(position + kEpsilon));
    if (beat) {
        notification.beat = beat->beat;
        notification.measure = static_cast<std::int32_t>(beat->measure);
    }
    m_output->Notify(notification);
}

// Describes the clock and the active states at the block's end. The sequence number and reference
// time are not set here.
void PerformanceSequencer::Fill(PerformanceSnapshot& snapshot, std::int64_t blockEnd) const
{
    const double musicTime = MusicTimeAt(static_cast<double>(blockEnd));
    // During a pause the segments are shown at the frozen time, although the snapshot's music time
    // goes on.
    const double segmentTime = m_paused ? m_pausedMusicTime : musicTime;
    snapshot.musicTime = musicTime;
    snapshot.ticksPerSample = m_ticksPerSample;
    snapshot.paused = m_paused ? 1 : 0;
    snapshot.primaryStateId = m_primaryStateId;
    snapshot.primarySegmentId = m_primarySegmentId;
    // Stands when no primary is active, so the position of the last one remains readable; the loop
    // replaces it otherwise.
    snapshot.primaryPosition = m_lastPrimaryPosition;
    int count = 0;
    for (const State& state : m_states) {
        if (!state.active)
            continue;
        // Active states are packed at the front of the array, so only the first stateCount entries
        // are current.
        StateSnapshot& out = snapshot.states[count++];
        out.stateId = state.stateId;
        out.segmentId = state.segmentId;
        out.position = PositionAt(state, segmentTime);
        out.startMusicTime = state.startMusicTime;
        if (state.primary)
            snapshot.primaryPosition = out.position;
    }
    snapshot.stateCount = count;
}
