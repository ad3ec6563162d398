#include "scorekit/midi/CompositionMidi.h"

#include "interfaces/framework/Messages.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr int kMsgSaveFailed = 42075;
constexpr const char* kInstrumentName = "Velora Indian Instruments";

int DivisionOf(int ticksPerBeat)
{
    // A resolution a MIDI header cannot carry would make the whole file unreadable; the model's own
    // resolution is what the event times are counted in anyway.
    return ticksPerBeat >= 1 && ticksPerBeat <= 0x7FFF ? ticksPerBeat : kTicksPerBeat;
}

} // namespace

std::uint32_t TempoToMicroseconds(float beatsPerMinute)
{
    if (std::isnan(beatsPerMinute))
        return 500000;
    const double microseconds = 60000000.0 / static_cast<double>(beatsPerMinute);
    if (beatsPerMinute <= 0.0f || microseconds >= kMaxMicrosecondsPerQuarter)
        return kMaxMicrosecondsPerQuarter;
    return microseconds < 1.0 ? 1 : static_cast<std::uint32_t>(microseconds);
}

std::vector<SmfMetaEvent> MakeConductorMetas(const MidiExportInfo& info, std::uint32_t microsecondsPerQuarter,
                                             int endMarkerTime)
{
    std::vector<SmfMetaEvent> metas;
    metas.push_back(SmfMetaEvent::Text(0, kMetaCopyright, info.copyright));
    metas.push_back(SmfMetaEvent::Tempo(0, microsecondsPerQuarter));
    metas.push_back(SmfMetaEvent::Text(0, kMetaTrackName, info.title));
    metas.push_back(SmfMetaEvent::Text(0, kMetaInstrumentName, kInstrumentName));
    metas.push_back(SmfMetaEvent::Text(
        0, kMetaText, "Author: " + info.author + "\nCompany: " + info.company + "\n" + info.comments));
    metas.push_back(SmfMetaEvent::TimeSignature(0, static_cast<std::uint8_t>(info.beatsPerCycle & 0xFF), 2, 24, 8));
    // A negative loop end is no loop end: as an unsigned time it would lie days after the music.
    if (endMarkerTime > 0)
        metas.push_back(SmfMetaEvent::Text(static_cast<std::uint32_t>(endMarkerTime), kMetaText, "EOT"));
    return metas;
}

NoteTrackEvents::NoteTrackEvents(const CTrack& track, int bendSpan) : name(track.m_name)
{
    events.reset(track.CreateMidiEvents(count, bendSpan));
}

int WriteCompositionMidi(const std::string& path, const MidiExportInfo& info, std::vector<SmfMetaEvent> conductor,
                         const std::vector<NoteTrackEvents>& tracks)
{
    std::vector<SmfTrackContent> chunks;
    chunks.reserve(1 + tracks.size());
    chunks.push_back({std::move(conductor), {}});
    for (const NoteTrackEvents& track : tracks)
        chunks.push_back({{SmfMetaEvent::Text(0, kMetaTrackName, track.name)},
                          {track.events.get(), static_cast<std::size_t>(track.count)}});

    bool written = false;
    try {
        written = WriteSmfFile(path, chunks, {.format = 1, .division = DivisionOf(info.ticksPerBeat)});
    } catch (const std::invalid_argument&) {
        // Times too far apart for a delta: the file cannot be written.
    } catch (const std::bad_alloc&) {
    }
    if (!written) {
        ShowMessage(kMsgSaveFailed, MessageIcon::Warning, MessageButtons::Ok, {path});
        return 0;
    }
    return 1;
}
