/*
 * Turns a parsed MIDI song into time-sorted event, tempo and meter tables in engine ticks, and
 * answers position queries on them. FromFile reads the song, FromSong converts its times, and the
 * constructor sorts the events, derives the indexes and meter sections, and computes the length
 * last because that needs the sections. The queries search by tick and rely on this order. Times
 * within a tiny tolerance count as equal, so rounding in a caller's position does not skip an item
 * or find it twice.
 */
#include "soundeng/SegmentData.h"

#include "interfaces/framework/SharedTypes.h"
#include "scorekit/midi/SmfReader.h"

#include <algorithm>
#include <cmath>

namespace {

// Times closer than this are the same time; the engine's arithmetic is far finer.
constexpr double kTickEpsilon = 1e-6;

// Order of events that share a tick: tempo and channel settings first, then note-offs, then
// note-ons. A new note thus sounds with its new program, and a key repeated at the same tick is
// released before it is struck again, not cut off by the old note's release.
int Rank(const SequencedEvent& event)
{
    if (event.kind == EventKind::Tempo)
        return 0;
    const std::uint8_t kind = event.status & 0xF0;
    // By MIDI convention a note-on with velocity 0 is a note-off.
    if (kind == 0x80 || (kind == 0x90 && event.data2 == 0))
        return 1;
    if (kind == 0x90)
        return 2;
    return 0;
}

// Selects the messages whose values last until changed: controllers, programs, channel pressure
// and pitch bend. Playback that begins mid-segment needs the earlier ones; notes and per-key
// pressure are left out.
bool IsStateEvent(const SequencedEvent& event)
{
    if (event.kind != EventKind::Channel)
        return false;
    const std::uint8_t kind = event.status & 0xF0;
    return kind == 0xB0 || kind == 0xC0 || kind == 0xD0 || kind == 0xE0;
}

// Engine ticks of a file time: quarter-note divisions scale exactly; SMPTE divisions count real time,
// which plays as 120 beats per minute.
double ToEngineTicks(std::uint32_t fileTick, std::uint16_t division)
{
    if (division & 0x8000) {
        // The high byte is the negated frame rate as a signed byte, the low byte the ticks per
        // frame. 0xE728 gives 25 frames of 40 ticks, so file tick 1000 is 1 second, or 1536 engine
        // ticks.
        const int framesCode = -static_cast<std::int8_t>(division >> 8);
        const double framesPerSecond = framesCode == 29 ? 29.97 : framesCode;
        const double ticksPerFrame = division & 0xFF;
        const double seconds = fileTick / (framesPerSecond * (ticksPerFrame > 0 ? ticksPerFrame : 1.0));
        return seconds * 2.0 * kTicksPerBeat;
    }
    return static_cast<double>(fileTick) * kTicksPerBeat / division;
}

} // namespace

SegmentData::SegmentData(std::vector<SequencedEvent> events, std::vector<Meter> meters, double contentEnd,
                         std::optional<double> loopEndMarker)
    : m_events(std::move(events))
{
    // Stable, so events equal in tick and rank keep the order in which they were passed in.
    std::stable_sort(m_events.begin(), m_events.end(), [](const SequencedEvent& a, const SequencedEvent& b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        return Rank(a) < Rank(b);
    });
    double lastEvent = 0.0;
    for (std::uint32_t i = 0; i < m_events.size(); ++i) {
        const SequencedEvent& event = m_events[i];
        lastEvent = std::max(lastEvent, event.tick);
        if (event.kind == EventKind::Tempo) {
            m_tempos.push_back({event.tick, event.microsecondsPerQuarter});
            continue;
        }
        m_channelsUsed = static_cast<std::uint16_t>(m_channelsUsed | (1u << (event.status & 0x0F)));
        // Stores an index into the sorted m_events, so that vector must not be reordered
        // afterwards. Indexes are added in tick order, which the binary search over them needs.
        if (IsStateEvent(event))
            m_stateEvents.push_back(i);
        if ((event.status & 0xF0) == 0xC0)
            m_programsUsed.set(event.data1 & 0x7F);
    }

    std::stable_sort(meters.begin(), meters.end(), [](const Meter& a, const Meter& b) { return a.tick < b.tick; });
    // 4/4 holds from tick 0 until a signature replaces it, so at least one section exists and the
    // first starts at 0.
    MeterSection current{0.0, static_cast<double>(kTicksPerBeat), 4, 0};
    for (const Meter& meter : meters) {
        const int numerator = std::max(1, meter.numerator);
        const double beatTicks = kTicksPerBeat * 4.0 / std::ldexp(1.0, std::clamp(meter.denominatorPower, 0, 6));
        if (meter.tick > current.startTick + kTickEpsilon) {
            // A new meter starts a new measure where it stands, even in the middle of one.
            const double measureTicks = current.beatTicks * current.numerator;
            // A cut-off measure counts as a whole one. In 4/4 (3072 ticks a measure), a change at
            // tick 4608 lies 1.5 measures in, so the new section starts at measure 2, counting
            // from 0.
            const auto elapsed = static_cast<std::int64_t>(
                std::ceil((meter.tick - current.startTick) / measureTicks - kTickEpsilon));
            m_meters.push_back(current);
            current = {meter.tick, beatTicks, numerator, current.firstMeasure + elapsed};
        } else {
            // A signature at the current section's start replaces its meter instead of leaving an
            // empty section; of several at one tick, the last wins.
            current.beatTicks = beatTicks;
            current.numerator = numerator;
        }
    }
    m_meters.push_back(current);

    // The length is rounded up to a whole measure: in 4/4, content ending at tick 5000 gives 6144.
    m_length = MeasureBoundaryAtOrAfter(std::max(contentEnd, lastEvent));
    m_defaultLoopEnd = loopEndMarker && *loopEndMarker > kTickEpsilon ? *loopEndMarker : m_length;
}

std::shared_ptr<SegmentData> SegmentData::FromSong(const SmfSong& song)
{
    std::vector<SequencedEvent> events;
    std::size_t count = song.tempos.size();
    for (const SmfTrack& track : song.tracks)
        count += track.events.size();
    events.reserve(count);
    for (const SmfTrack& track : song.tracks) {
        for (const MidiEvent& event : track.events) {
            SequencedEvent sequenced;
            sequenced.tick = ToEngineTicks(event.time, song.division);
            sequenced.status = event.status;
            sequenced.data1 = event.data1;
            sequenced.data2 = event.data2;
            events.push_back(sequenced);
        }
    }
    // SMPTE times are already real time, so applying tempo events as well would bend them.
    if (!song.IsSmpte()) {
        for (const SmfTempo& tempo : song.tempos) {
            SequencedEvent sequenced;
            sequenced.kind = EventKind::Tempo;
            sequenced.tick = ToEngineTicks(tempo.tick, song.division);
            sequenced.microsecondsPerQuarter = std::max<std::uint32_t>(1, tempo.microsecondsPerQuarter);
            events.push_back(sequenced);
        }
    }
    std::vector<Meter> meters;
    for (const SmfTimeSignature& signature : song.timeSignatures)
        meters.push_back({ToEngineTicks(signature.tick, song.division), signature.numerator,
                          signature.denominatorPower});
    std::optional<double> marker;
    if (song.eotMarkerTime)
        marker = ToEngineTicks(*song.eotMarkerTime, song.division);
    return std::make_shared<SegmentData>(std::move(events), std::move(meters),
                                         ToEngineTicks(song.lengthTicks, song.division), marker);
}

std::shared_ptr<SegmentData> SegmentData::FromFile(const std::string& path, std::string* error)
{
    std::optional<SmfSong> song = ReadSmfFile(path, error);
    if (!song)
        return nullptr;
    return FromSong(*song);
}

// Returns the number of events when none is left.
std::size_t SegmentData::FirstEventAtOrAfter(double tick) const
{
    const auto it = std::lower_bound(m_events.begin(), m_events.end(), tick - kTickEpsilon,
                                     [](const SequencedEvent& event, double t) { return event.tick < t; });
    return static_cast<std::size_t>(it - m_events.begin());
}

// The result is a place in m_stateEvents, not in m_events.
std::size_t SegmentData::FirstStateEventAtOrAfter(double tick) const
{
    const auto it = std::lower_bound(m_stateEvents.begin(), m_stateEvents.end(), tick - kTickEpsilon,
                                     [this](std::uint32_t index, double t) { return m_events[index].tick < t; });
    return static_cast<std::size_t>(it - m_stateEvents.begin());
}

// With `after` false, a beat at `tick` itself qualifies; with it true, the following one is taken.
// In plain 4/4, tick 3840 gives measure 1, beat 1 at 3840, or beat 2 at 4608.
BeatPosition SegmentData::NextBeat(double tick, bool after) const
{
    // The section holding `tick`: the last one starting at or before it.
    std::size_t index = 0;
    while (index + 1 < m_meters.size() && m_meters[index + 1].startTick <= tick + kTickEpsilon)
        ++index;
    while (true) {
        const MeterSection& section = m_meters[index];
        const double offset = std::max(0.0, tick - section.startTick) / section.beatTicks;
        auto beats = static_cast<std::int64_t>(std::ceil(offset - kTickEpsilon));
        if (after && std::abs(beats - offset) < kTickEpsilon)
            ++beats;
        const double beatTick = section.startTick + static_cast<double>(beats) * section.beatTicks;
        const bool last = index + 1 == m_meters.size();
        // A meter change cuts the beat grid short. From tick 800 in 4/4 the next beat would be
        // 1536, but a section starting at 1000 makes 1000 the answer, as beat 0 of its first
        // measure.
        if (last || beatTick < m_meters[index + 1].startTick - kTickEpsilon)
            return {beatTick, section.firstMeasure + beats / section.numerator,
                    static_cast<int>(beats % section.numerator)};
        // The next meter begins before that beat: its first beat is the one.
        ++index;
        if (!after || m_meters[index].startTick > tick + kTickEpsilon)
            return {m_meters[index].startTick, m_meters[index].firstMeasure, 0};
    }
}

// The tempo in force is the last one at or before `tick`; before the first, it is MIDI's default
// of 500000 microseconds per quarter, 120 beats per minute.
std::uint32_t SegmentData::TempoAt(double tick) const
{
    const auto it = std::upper_bound(m_tempos.begin(), m_tempos.end(), tick + kTickEpsilon,
                                     [](double t, const Tempo& tempo) { return t < tempo.tick; });
    return it == m_tempos.begin() ? 500000u : std::prev(it)->microsecondsPerQuarter;
}

// Measures are counted from the start of the section holding `tick`, not from 0: in a 3/4 section
// starting at 4608, tick 5000 gives 6912. A tick already on a boundary is returned as that
// boundary.
double SegmentData::MeasureBoundaryAtOrAfter(double tick) const
{
    std::size_t index = 0;
    while (index + 1 < m_meters.size() && m_meters[index + 1].startTick <= tick + kTickEpsilon)
        ++index;
    const MeterSection& section = m_meters[index];
    const double measureTicks = section.beatTicks * section.numerator;
    const double measures = std::ceil(std::max(0.0, tick - section.startTick) / measureTicks - kTickEpsilon);
    return section.startTick + measures * measureTicks;
}
