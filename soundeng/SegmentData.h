#pragma once
// A segment as the sequencer plays it: the channel messages and tempo changes of a Standard MIDI
// File in engine ticks (768 per quarter note, whatever the file's division), its meter for beat
// notifications, its length and its own loop region. Immutable once built, so the audio thread can
// read it without any synchronisation.

#include <atomic>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SmfSong;

enum class EventKind : std::uint8_t { Channel, Tempo };

struct SequencedEvent {
    double tick = 0.0;                    // engine ticks, exact (fractional for odd divisions)
    std::uint32_t microsecondsPerQuarter = 0; // Tempo only
    EventKind kind = EventKind::Channel;
    std::uint8_t status = 0;              // Channel: status byte with the file's channel
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
};

struct BeatPosition {
    double tick = 0.0;
    std::int64_t measure = 0;
    int beat = 0; // within the measure, 0 for the first
};

class SegmentData {
public:
    // Events may come in any order; they are sorted by time, and at equal times state changes come
    // before note-offs and note-offs before note-ons.
    struct Meter {
        double tick;
        int numerator;
        int denominatorPower;
    };
    struct Tempo {
        double tick;
        std::uint32_t microsecondsPerQuarter;
    };
    SegmentData(std::vector<SequencedEvent> events, std::vector<Meter> meters, double contentEnd,
                std::optional<double> loopEndMarker);

    // Builds the segment of a parsed file.
    static std::shared_ptr<SegmentData> FromSong(const SmfSong& song);
    // Reads and builds; null with the reason in `error` for a file that is missing or damaged.
    static std::shared_ptr<SegmentData> FromFile(const std::string& path, std::string* error = nullptr);

    std::span<const SequencedEvent> Events() const { return m_events; }
    // Indices of the events that set channel state (programs, controllers, bends, pressure), which
    // a start in the middle of the segment replays.
    std::span<const std::uint32_t> StateEvents() const { return m_stateEvents; }

    // The end of the content rounded up to a whole measure.
    double Length() const { return m_length; }
    // Where looping ends when no loop points are given: the "EOT" marker, else the length.
    double DefaultLoopEnd() const { return m_defaultLoopEnd; }

    // The first event at or after `tick`.
    std::size_t FirstEventAtOrAfter(double tick) const;
    // The first event state index (into StateEvents) at or after `tick`.
    std::size_t FirstStateEventAtOrAfter(double tick) const;
    // The first beat at `tick` or later (strictly later when `after`).
    BeatPosition NextBeat(double tick, bool after) const;
    // Microseconds per quarter note in force at `tick` (500000 before any tempo event).
    std::uint32_t TempoAt(double tick) const;
    bool HasTempoEvents() const { return !m_tempos.empty(); }

    std::uint16_t ChannelsUsed() const { return m_channelsUsed; }
    const std::bitset<128>& ProgramsUsed() const { return m_programsUsed; }

    // How many audio-thread users hold this segment (states playing it, commands in flight). The
    // control thread frees a segment only when this is 0 and it holds the last reference.
    mutable std::atomic<int> audioUsers{0};

private:
    struct MeterSection {
        double startTick;
        double beatTicks;
        int numerator;
        std::int64_t firstMeasure;
    };
    std::vector<SequencedEvent> m_events;
    std::vector<std::uint32_t> m_stateEvents;
    std::vector<Tempo> m_tempos;
    std::vector<MeterSection> m_meters;
    double m_length = 0.0;
    double m_defaultLoopEnd = 0.0;
    std::uint16_t m_channelsUsed = 0;
    std::bitset<128> m_programsUsed;

    double MeasureBoundaryAtOrAfter(double tick) const;
};
