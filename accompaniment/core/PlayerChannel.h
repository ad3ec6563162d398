#pragma once
// One channel of the player: its stored settings (a CAccompanyChannel of the accompaniment) and the
// composition it has read, with the chain that turns it into sound: reading the file, the length of
// one loop, the key-shifted MIDI file, the instruments and the loop points of its segment.

#include "interfaces/preamble/VLFileHeader.h"
#include "scorekit/accompaniment/AccompanyChannel.h"
#include "scorekit/document/CompositionFile.h"
#include "scorekit/info/VLFileInfo.h"

#include <string>

class PlayerEngine;

class PlayerChannel {
public:
    // Loop points closer than this are replaced by looping the whole segment.
    static constexpr int kMinLoopTicks = 48;

    // `settings` belongs to the accompaniment and outlives this object.
    explicit PlayerChannel(CAccompanyChannel& settings) : m_settings(&settings) {}

    CAccompanyChannel& Settings() const { return *m_settings; }
    bool HasFile() const { return m_settings->HasFile(); }
    bool IsTanpura() const { return m_settings->m_kind == kModeTanpura; }

    // Reads the file of the settings' m_filePath: a composition, a music part or a taal file.
    // Returns 1, or 0 after a message: the system's text when the file cannot be opened and message
    // 42063 when it is no composition or is damaged (the channel's content is then emptied). A file
    // that does not start with the suite's header is refused silently. Nothing changes but on success
    // and for damaged content.
    int LoadComposition();
    // The length of one loop in ticks: the loop region, or without a loop end the content rounded up
    // to whole cycles.
    int ComputePlayLength();
    // Writes the tracks, transposed by `keyShift` semitones, as the channel's MIDI file at `path`;
    // `endMarkerTime` 0 writes no "EOT" marker. 1, or 0 after a message.
    int BuildMidiFile(const std::string& path, int keyShift, int endMarkerTime);
    // Makes the tracks' instruments sound on the segment of `slot`.
    void ConnectInstruments(PlayerEngine& engine, int slot) const;
    // Sets the segment's loop points from the information record. True when they were closer than
    // kMinLoopTicks and were replaced by whole-segment looping (both 0, also in the record).
    bool ApplyLoopPoints(PlayerEngine& engine, int slot);
    void ClearTracks() { m_tracks.clear(); }
    // The channel plays nothing: no file, and an information record that says so (title "None", no
    // author, taal or tracks).
    void ChooseNoFile();

    int m_playLength = 0;
    CVLFileHeader m_fileHeader{kCompositionVersion};
    CVLFileInfo m_info;
    TrackList m_tracks;

private:
    void TakeComposition(Composition composition);
    void TakeTaal(Composition composition);
    void ForgetContent();

    CAccompanyChannel* m_settings;
};
