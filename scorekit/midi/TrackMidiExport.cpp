// The composer's MIDI file of one track, which the audio engine loads as a segment for playback.

#include "scorekit/info/VLFileInfo.h"
#include "scorekit/midi/CompositionMidi.h"

namespace {

// Playback sets the composition's tempo on the engine, so the file always says 120 beats per minute.
constexpr std::uint32_t kFileTempo = 500000;

} // namespace

int CTrack::SaveAsMidi(const std::string& path, const MidiExportInfo& info, int bendSpan) const
{
    std::vector<NoteTrackEvents> tracks;
    tracks.emplace_back(*this, bendSpan);
    return WriteCompositionMidi(path, info, MakeConductorMetas(info, kFileTempo, info.loopEnd), tracks);
}

int CTrack::SaveAsMidi(const std::string& path, const CVLFileInfo& info, int bendSpan) const
{
    return SaveAsMidi(path, MidiExportInfo::From(info), bendSpan);
}

MidiExportInfo MidiExportInfo::From(const CVLFileInfo& info)
{
    return {.copyright = info.m_copyright,
            .title = info.m_title,
            .author = info.m_author,
            .company = info.m_company,
            .comments = info.m_comments,
            .tempo = info.m_tempo,
            .ticksPerBeat = info.m_ticksPerBeat,
            .beatsPerCycle = info.m_beatsPerCycle,
            .loopEnd = info.m_loopEnd};
}
