/*
 * Control-thread side of a performance: calls become Commands stamped with the performance's index
 * and go to the engine, while queries read the Snapshot the audio side publishes. The two sides
 * run apart, so a start, stop, pause or resume also records the sequence number of its command and
 * the state it should lead to. GetTime and IsPlaying answer from that record until the snapshot's
 * processedSequence has caught up, and from the snapshot afterwards. The performance owns its
 * segments, paths and instrument manager, and refers to an engine that must outlive it.
 */
#include "soundeng/Performance.h"

#include "soundeng/SoundEngine.h"

#include <algorithm>
#include <cmath>

// Addresses the path by its synthesizer block alone, so the command carries no performance index.
// The unit changes from hundredths to whole decibels after clamping: -1250 becomes -12.5, and
// -12000 becomes -96.0.
int CAudioPath::SetVolume(long hundredthsOfDecibel, unsigned)
{
    Command command{CommandType::SetPathVolume};
    command.block = m_block;
    command.value = std::clamp(static_cast<double>(hundredthsOfDecibel), -9600.0, 0.0) / 100.0;
    return m_performance.Engine().Send(command) ? 0 : -1;
}

// Gives back the instruments still held, so the engine must be alive at this point.
CInstrumentManager::~CInstrumentManager() { UnloadAll(); }

// Holds at most one Acquire per program, however often it is called. The bit records that Acquire
// was called, not that it succeeded: later calls answer through Lookup, and unloading still pairs
// one Release with that Acquire.
int CInstrumentManager::Download(instrumentID instrument)
{
    // The low seven bits pick the program, so 130 and 2 share one bit and one reference.
    const int program = instrument & 0x7F;
    if (!m_downloaded.test(static_cast<std::size_t>(program))) {
        m_downloaded.set(static_cast<std::size_t>(program));
        return m_engine.Instruments().Acquire(program).IsValid() ? 0 : -1;
    }
    return m_engine.Instruments().Lookup(program).IsValid() ? 0 : -1;
}

int CInstrumentManager::UnloadInstrument(instrumentID instrument)
{
    const int program = instrument & 0x7F;
    if (!m_downloaded.test(static_cast<std::size_t>(program)))
        return -1;
    m_downloaded.reset(static_cast<std::size_t>(program));
    m_engine.Instruments().Release(program);
    // Runs after Release, so that a sample set losing its last user here can go in this same pass.
    m_engine.CollectGarbage();
    return 0;
}

// Releases each downloaded program once, then collects once for the whole set instead of once per
// program.
int CInstrumentManager::UnloadAll()
{
    for (int program = 0; program < 128; ++program) {
        if (m_downloaded.test(static_cast<std::size_t>(program)))
            m_engine.Instruments().Release(program);
    }
    m_downloaded.reset();
    m_engine.CollectGarbage();
    return 0;
}

// The layout must give at least one path: the default path, Play and the direct messages use
// m_paths.front() without checking.
CVLPerformance::CVLPerformance(SoundEngine& engine, int index)
    : m_engine(engine), m_index(index), m_instruments(engine)
{
    for (int path = 0; path < engine.Layout().pathsPerPerformance; ++path)
        m_paths.push_back(std::make_unique<CAudioPath>(*this, engine.Core().BlockOf(index, path)));
}

CVLPerformance::~CVLPerformance() = default;

Command CVLPerformance::MakeCommand(CommandType type) const
{
    Command command{type};
    command.performance = static_cast<std::uint8_t>(m_index);
    return command;
}

// Records the expected outcome only when the command was accepted; a failed send leaves the
// earlier expectation in force. LastSent must be read before anything else is sent, since it names
// the newest command.
bool CVLPerformance::SendExpecting(const Command& command, bool playing, int position)
{
    if (!m_engine.Send(command))
        return false;
    m_expectedSequence = m_engine.LastSent();
    m_expectPlaying = playing;
    m_expectedPosition = position;
    return true;
}

PerformanceSnapshot CVLPerformance::Snapshot() const { return m_engine.Core().Snapshot(m_index); }

// The result is minus the number of files left out, so two failures among five give -2 with three
// segments loaded. When lengths are equal, the earlier segment stays primary, because only a
// strictly longer one replaces it.
int CVLPerformance::LoadSegments(const MIDI_SEGMENT* segments, int count)
{
    // The track holds a plain pointer into m_segments, so it is cleared before the segments it may
    // point to are destroyed.
    m_primaryTrack.m_segment = nullptr;
    m_segments.clear();
    int missing = 0;
    for (int i = 0; i < count; ++i) {
        const MIDI_SEGMENT& record = segments[i];
        std::unique_ptr<CMusicSegment> segment = CMusicSegment::FromFile(m_engine, record.path);
        if (!segment) {
            ++missing;
            continue;
        }
        segment->SetLoopPoints(record.loopBegin, record.loopEnd);
        segment->m_ordinal = record.ordinal;
        segment->m_volume = std::clamp(record.volume, 0, 127);
        segment->Download(this);
        segment->DownloadInstrument(record.instrumentID);
        m_segments.push_back(std::move(segment));
    }
    // The longest segment is the primary one: its position is the composition's, its end the end.
    for (const auto& segment : m_segments)
        if (!m_primaryTrack.m_segment || segment->Data().Length() > m_primaryTrack.m_segment->Data().Length())
            m_primaryTrack.m_segment = segment.get();
    return -missing;
}

int CVLPerformance::SetTempo(float beatsPerMinute)
{
    // Written as a negated comparison so that NaN is refused too. Zero must not get through
    // either, because in this command it means following the segments' tempo.
    if (!(beatsPerMinute > 0.0f))
        return -1;
    Command command = MakeCommand(CommandType::SetTempo);
    command.value = std::clamp(static_cast<double>(beatsPerMinute), 1.0, 1000.0);
    return m_engine.Send(command) ? 0 : -1;
}

int CVLPerformance::FollowSegmentTempo()
{
    Command command = MakeCommand(CommandType::SetTempo);
    // Zero is the sequencer's mark for no override; a tempo from SetTempo is at least 1.
    command.value = 0.0;
    return m_engine.Send(command) ? 0 : -1;
}

int CVLPerformance::Play(int loop, int start, int, void*) { return PlayRepeating(start, loop ? kRepeatForever : 0); }

// Sends the starts as one plan, which the sequencer applies in a single block after stopping what
// was playing, so the segments begin together. Nothing is recorded as expected if the plan can't
// be sent.
int CVLPerformance::PlayRepeating(int start, std::uint32_t repeats)
{
    start = std::max(start, 0);
    std::vector<std::pair<SegmentStart, std::shared_ptr<const SegmentData>>> starts;
    std::vector<std::uint32_t> stateIds;
    for (const auto& segment : m_segments) {
        SegmentStart entry{};
        entry.segmentId = segment->Id();
        // A new id for each start tells this playing of the segment from earlier ones.
        entry.stateId = m_engine.NewStateId();
        entry.block = m_paths.front()->Block();
        entry.startTick = start;
        entry.loopBegin = segment->LoopBegin();
        entry.loopEnd = segment->LoopEnd();
        entry.repeats = repeats;
        entry.volume = segment->m_volume;
        entry.ordinal = segment->m_ordinal;
        entry.primary = segment.get() == m_primaryTrack.m_segment;
        starts.emplace_back(entry, segment->DataPointer());
        stateIds.push_back(entry.stateId);
    }
    // With no segments loaded, playing amounts to stopping, and the caller gets Stop's result.
    if (starts.empty())
        return Stop();
    if (!m_engine.SendPlan(m_index, std::move(starts)))
        return -1;
    m_expectedSequence = m_engine.LastSent();
    m_expectPlaying = true;
    m_expectedPosition = start;
    // stateIds runs parallel to m_segments, since the loop above adds one id per segment and skips
    // none.
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        m_segments[i]->StartedAs(this, stateIds[i], m_expectedSequence, start);
    return 0;
}

// GetTime is evaluated before the command goes out, so the reported position holds at the moment
// of the call until the audio side answers.
int CVLPerformance::Stop() { return SendExpecting(MakeCommand(CommandType::StopPerformance), false, GetTime()) ? 0 : -1; }

int CVLPerformance::Pause() { return SendExpecting(MakeCommand(CommandType::PausePerformance), false, GetTime()) ? 0 : -1; }

int CVLPerformance::Resume()
{
    const PerformanceSnapshot snapshot = Snapshot();
    // Pausing keeps the states active, so a count above zero means there is something to resume.
    // With none, the expectation stays at not playing.
    const bool playing = snapshot.stateCount > 0;
    return SendExpecting(MakeCommand(CommandType::ResumePerformance), playing, GetTime()) ? 0 : -1;
}

int CVLPerformance::GetTime() const
{
    const PerformanceSnapshot snapshot = Snapshot();
    if (snapshot.processedSequence < m_expectedSequence)
        return m_expectedPosition;
    // The small offset absorbs rounding error before the floor: 479.9999999 gives 480, not 479.
    return static_cast<int>(std::floor(snapshot.primaryPosition + 1e-6));
}

bool CVLPerformance::IsPlaying() const
{
    const PerformanceSnapshot snapshot = Snapshot();
    if (snapshot.processedSequence < m_expectedSequence)
        return m_expectPlaying;
    return snapshot.stateCount > 0 && !snapshot.paused;
}

int CVLPerformance::SetSegmentVolume(int ordinal, int volume)
{
    Command command = MakeCommand(CommandType::SetSegmentVolume);
    command.intValue = ordinal;
    command.data1 = static_cast<std::uint8_t>(std::clamp(volume, 0, 127));
    // The stored volume is changed as well, so the next Play starts with it. Segments sharing the
    // ordinal all take the value.
    for (const auto& segment : m_segments)
        if (segment->m_ordinal == ordinal)
            segment->m_volume = command.data1;
    return m_engine.Send(command) ? 0 : -1;
}

// The program change goes out even when the download fails; 0 needs both to succeed.
int CVLPerformance::DownloadInstrument(instrumentID instrument, BYTE channel)
{
    const int result = m_instruments.Download(instrument);
    return SendMidiMessage(channel, 0xC0, instrument & 0x7F, 0) == kSuccess ? result : -1;
}

int CVLPerformance::SendProgChange(instrumentID instrument, BYTE channel)
{
    // A program change needs the instrument's preset, so it downloads what is not there yet.
    const int result = m_instruments.Download(instrument);
    return SendMidiMessage(channel, 0xC0, instrument & 0x7F, 0) == kSuccess ? result : -1;
}

std::int64_t CVLPerformance::GetMusicTime() const { return ReferenceToMusicTime(GetReferenceTime()); }

std::int64_t CVLPerformance::GetReferenceTime() const { return m_engine.ReferenceTimeNow(); }

// Extends a straight line from the latest snapshot, so the answer holds only while the tempo stays
// the same. At 1000 ticks per second a reference unit of 100 ns is 0.0001 tick, and a music time
// 500 ticks ahead lies 5,000,000 units later.
std::int64_t CVLPerformance::MusicToReferenceTime(std::int64_t musicTime) const
{
    const PerformanceSnapshot snapshot = Snapshot();
    const double ticksPerReference = snapshot.ticksPerSample * m_engine.Core().SampleRate() / kReferenceTimePerSecond;
    return snapshot.referenceTime +
           static_cast<std::int64_t>(std::llround((static_cast<double>(musicTime) - snapshot.musicTime) / ticksPerReference));
}

// The inverse line, rounded down, so the result is the last tick already reached.
std::int64_t CVLPerformance::ReferenceToMusicTime(std::int64_t referenceTime) const
{
    const PerformanceSnapshot snapshot = Snapshot();
    const double ticksPerReference = snapshot.ticksPerSample * m_engine.Core().SampleRate() / kReferenceTimePerSecond;
    return static_cast<std::int64_t>(
        std::floor(snapshot.musicTime + static_cast<double>(referenceTime - snapshot.referenceTime) * ticksPerReference));
}

void CVLPerformance::AddNotificationType(std::uint32_t mask)
{
    // The complete mask is sent, not the change, because the sequencer replaces its own mask with
    // it.
    m_notifyMask |= mask;
    Command command = MakeCommand(CommandType::SetNotifications);
    command.intValue = static_cast<std::int32_t>(m_notifyMask);
    m_engine.Send(command);
}

void CVLPerformance::RemoveNotificationType(std::uint32_t mask)
{
    m_notifyMask &= ~mask;
    Command command = MakeCommand(CommandType::SetNotifications);
    command.intValue = static_cast<std::int32_t>(m_notifyMask);
    m_engine.Send(command);
}

bool CVLPerformance::GetNotification(EngineNotification& notification)
{
    return m_engine.Core().PollNotification(m_index, notification);
}

// Accepts channel messages only, status 0x80 to 0xEF. The channel argument replaces the low four
// bits of the status: status 0x93 with channel 2 is sent as 0x92, on the default path's block.
errCode CVLPerformance::SendMidiMessage(BYTE channel, BYTE status, BYTE data1, BYTE data2)
{
    if (channel >= kChannelsPerBlock || status < 0x80 || status >= 0xF0 || data1 > 127 || data2 > 127)
        return kMessageRefused;
    Command command = MakeCommand(CommandType::ChannelMessage);
    command.block = m_paths.front()->Block();
    command.status = static_cast<std::uint8_t>((status & 0xF0) | channel);
    command.data1 = data1;
    command.data2 = data2;
    return m_engine.Send(command) ? kSuccess : kMessageAllocFailed;
}

errCode CVLPerformance::SendPitchBendCurve(int durationTicks, int startValue, int endValue, BYTE shape)
{
    if (durationTicks < 0)
        return kMessageRefused;
    Command command = MakeCommand(CommandType::Curve);
    command.block = m_paths.front()->Block();
    // For a curve, value carries the length in ticks. Zero is allowed and makes the curve finish
    // at the first step.
    command.value = durationTicks;
    command.startValue = std::clamp(startValue, 0, kPitchBendMax);
    command.endValue = std::clamp(endValue, 0, kPitchBendMax);
    command.resetValue = kPitchBendCentre;
    command.shape = shape;
    return m_engine.Send(command) ? kSuccess : kMessageAllocFailed;
}

// Hands the paths out in order, the first being the default path. The count never goes down, and
// the performance keeps ownership.
CAudioPath* CVLPerformance::CreateStandardAudioPath()
{
    if (m_pathsHandedOut >= m_paths.size())
        return nullptr;
    return m_paths[m_pathsHandedOut++].get();
}

int CVLPerformance::SetMasterTempo(float factor)
{
    // Refuses zero, negative numbers and NaN. The upper and lower limits are applied by the
    // sequencer, which turns 500 into 100.
    if (!(factor > 0.0f))
        return -1;
    Command command = MakeCommand(CommandType::SetMasterTempo);
    command.value = factor;
    return m_engine.Send(command) ? 0 : -1;
}

int CVLPerformance::SetMasterVolume(int hundredthsOfDecibel)
{
    Command command = MakeCommand(CommandType::SetMasterVolume);
    command.value = std::clamp(hundredthsOfDecibel, -9600, 0) / 100.0;
    return m_engine.Send(command) ? 0 : -1;
}

// Starts one segment beside those already playing, on the block the caller names. The segment
// learns its new state id only after the start was accepted.
int CVLPerformance::PlaySegment(CMusicSegment& segment, std::uint32_t flags, int block)
{
    SegmentStart start{};
    start.segmentId = segment.Id();
    start.stateId = m_engine.NewStateId();
    start.block = block;
    start.startTick = segment.m_startPoint;
    start.loopBegin = segment.LoopBegin();
    start.loopEnd = segment.LoopEnd();
    start.repeats = segment.Repeats();
    start.volume = segment.m_volume;
    start.ordinal = segment.m_ordinal;
    // A segment is primary unless flagged secondary, and a primary start replaces the primary now
    // playing.
    start.primary = (flags & kSegmentSecondary) == 0;
    start.align = (flags & kSegmentAlign) != 0;
    if (!m_engine.SendStart(m_index, start, segment.DataPointer()))
        return -1;
    m_expectedSequence = m_engine.LastSent();
    m_expectPlaying = true;
    m_expectedPosition = start.primary ? start.startTick : GetTime();
    segment.StartedAs(this, start.stateId, m_expectedSequence, start.startTick);
    return 0;
}

// Stops every playing state of this segment. No expectation is recorded, since other segments may
// go on.
int CVLPerformance::StopSegment(CMusicSegment& segment)
{
    Command command = MakeCommand(CommandType::StopSegment);
    command.segmentId = segment.Id();
    return m_engine.Send(command) ? 0 : -1;
}

// Sends loop points and repeats together; the command type decides which of them the sequencer
// takes over.
void CVLPerformance::UpdatePlayingSegment(CMusicSegment& segment, CommandType type)
{
    Command command = MakeCommand(type);
    command.segmentId = segment.Id();
    command.loopBegin = segment.LoopBegin();
    command.loopEnd = segment.LoopEnd();
    command.repeats = segment.Repeats();
    m_engine.Send(command);
}
