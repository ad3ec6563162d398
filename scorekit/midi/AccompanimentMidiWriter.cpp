/*
 * Applies one key shift to the tracks, collects their note events and passes them with the
 * conductor events to WriteCompositionMidi, whose result it returns.
 */
#include "scorekit/midi/AccompanimentMidiWriter.h"

#include "interfaces/framework/Messages.h"
#include "scorekit/midi/CompositionMidi.h"

#include <new>

namespace {

constexpr int kMsgOutOfMemory = 42055;

} // namespace

int BuildMidiFile(const std::string& path, std::span<const std::unique_ptr<CTrack>> tracks,
                  const MidiExportInfo& info, int keyShift, int endMarkerTime)
{
    std::vector<NoteTrackEvents> noteTracks;
    try {
        noteTracks.reserve(tracks.size());
    } catch (const std::bad_alloc&) {
        ShowMessage(kMsgOutOfMemory, MessageIcon::Stop);
        return 0;
    }
    for (const auto& track : tracks) {
        // Set before NoteTrackEvents is built, because its constructor creates the MIDI events at
        // once.
        track->m_transpose = keyShift;
        noteTracks.emplace_back(*track, kAccompanimentBendSpan);
    }
    // The conductor takes microseconds per quarter note: a tempo of 120 becomes 500000.
    return WriteCompositionMidi(path, info, MakeConductorMetas(info, TempoToMicroseconds(info.tempo), endMarkerTime),
                                noteTracks);
}
