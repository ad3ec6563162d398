#pragma once
// What the composer's single-track export and the player's multi-track file share: the conductor
// track, the note tracks built from a track's events, and writing the file with its message.

#include "scorekit/midi/MidiExportInfo.h"
#include "scorekit/midi/SmfWriter.h"
#include "scorekit/model/Track.h"

#include <cstdint>
#include <string>
#include <vector>

// Microseconds per quarter note of a tempo in beats per minute, truncated, kept to what a tempo event
// can carry (a tempo of 0 or below gives the slowest).
std::uint32_t TempoToMicroseconds(float beatsPerMinute);

// The conductor track's meta events: copyright, tempo, title, instrument name, the author and company
// text, the time signature of one cycle and, when `endMarkerTime` is above 0, the "EOT" loop-end text.
std::vector<SmfMetaEvent> MakeConductorMetas(const MidiExportInfo& info, std::uint32_t microsecondsPerQuarter,
                                             int endMarkerTime);

// A track's events for a file: owned here, empty when the array could not be had (the track has shown
// "Out of memory" then).
struct NoteTrackEvents {
    std::string name;
    MidiEventArray events;
    int count = 0;

    NoteTrackEvents(const CTrack& track, int bendSpan);
};

// Writes the conductor track and one chunk per note track as a format-1 file. On failure shows
// "An error occurred while trying to save file %1" and returns 0; 1 on success.
int WriteCompositionMidi(const std::string& path, const MidiExportInfo& info,
                         std::vector<SmfMetaEvent> conductor, const std::vector<NoteTrackEvents>& tracks);
