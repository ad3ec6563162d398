#pragma once
// The composer's document without its windows: one composition with its information record, tracks,
// selected track, cursor and markers, its files, and the track import. The composer's CVLDoc wraps it
// and connects a DocumentListener to its views.

#include "scorekit/document/CompositionFile.h"
#include "scorekit/document/DocumentListener.h"

#include <string>
#include <vector>

class CompositionDocument {
public:
    // What a new composition takes from the application's settings.
    struct NewCompositionDefaults {
        std::string author = "Your name";
        std::string company = "Your company name";
        std::string copyright = CVLFileInfo::DefaultCopyright();
    };

    enum class OpenResult {
        kLoaded,      // the file's composition is open
        kReplaced,    // damaged or foreign: message 42038 shown, a new composition with one track is
                      // open; it belongs to no file, so saving must ask for a name
        kCannotRead,  // the system's text shown; the document is unchanged
    };
    enum CursorMove { kAbsolute = 0, kRelative = 1 };

    CompositionDocument();

    void SetListener(DocumentListener* listener) { m_listener = listener; }
    void SetNewCompositionDefaults(NewCompositionDefaults defaults) { m_defaults = std::move(defaults); }

    // A new composition: the information reset and one default track ("Harmonium", channel 0,
    // instrument 12), selected.
    void NewComposition();
    // Opens a composition, music-part or taal file; track 0 is selected when there is one.
    OpenResult Open(const std::string& path);
    // The same for a file's bytes; `path` only names the file in the message.
    OpenResult OpenBytes(std::span<const std::uint8_t> bytes, const std::string& path);
    // Saves in the composition format (version 100) atomically; on failure shows message 42075 and
    // returns false. Afterwards the header is that of a composition and the document unmodified.
    bool Save(const std::string& path);

    // Empties the document: no tracks, no markers, nothing selected, cursor 0, information and
    // header as constructed.
    void DeleteContents();
    // Resets the information for a new composition; comments, key, taal name and tanpura tempo stay.
    void ResetInfo();

    // Tracks.
    int GetNumTracks() const { return static_cast<int>(m_tracks.size()); }
    const TrackList& GetTracks() const { return m_tracks; }
    // The track at `index`, or null outside 0..GetNumTracks()-1.
    CTrack* GetTrack(int index) const;
    CTrack* GetCurrentTrack() const { return GetTrack(m_currentTrack); }
    int GetCurrentTrackIndex() const { return m_currentTrack; }
    // Adds a default track (null source) or a copy of `source` before the track at `index`, or with
    // index -1 by channel: the new track takes the lowest channel no track uses and goes before the
    // first track on a higher channel. Selects it and returns its index; -1, adding nothing, when the
    // composition already holds the most tracks a composition file can.
    int AddTrack(const CTrack* source, int index);
    // Unlinks the track at `index` (null for an invalid index) and returns it, or deletes it and
    // returns null when `destroy` is set. The selection stays on the same track, moving to the one
    // before when the selected track is removed from the end.
    std::unique_ptr<CTrack> RemoveTrack(int index, bool destroy);
    // Deletes every part of the track at `index` (-1: the selected track).
    void ClearTrack(int index);
    // Selects the track at `index` (-1: none). Indexes outside the tracks change nothing.
    void SetCurrentTrack(int index);
    int GetCompositionLength() const;
    bool IsCompositionEmpty() const;

    // Markers, in memory only: sorted times, equal times allowed; -1 stands for the cursor.
    void InsertMarker(int time);
    void DeleteMarker(int time);
    const std::vector<int>& GetMarkerTimes() const { return m_markerTimes; }

    // The cursor, in ticks, never negative.
    void SetCursorPos(int time, CursorMove mode, bool notify);
    int GetCursorPos() const { return m_cursor; }
    // Stores the loop points in the information record; does not mark the document modified.
    void SetLoopPoints(int begin, int end);

    // Merges the first track of a composition or music-part file, or a taal's track, into the selected
    // track at the cursor, asking through the message sink where the file has several tracks or
    // another instrument. True when a track was merged; on any failure the composition is unchanged.
    bool ImportTrackFromFile(const std::string& path);

    CVLFileInfo& GetInfo() { return m_info; }
    const CVLFileInfo& GetInfo() const { return m_info; }
    const CVLFileHeader& GetHeader() const { return m_header; }

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

private:
    CVLFileInfo m_info;       // m_numTracks is always the number of tracks
    CVLFileHeader m_header{kCompositionVersion};
    TrackList m_tracks;
    int m_currentTrack = -1;
    std::vector<int> m_markerTimes;
    int m_cursor = 0;
    bool m_modified = false;
    NewCompositionDefaults m_defaults;
    DocumentListener* m_listener = nullptr;

    void Adopt(Composition composition);
    void InsertTrack(std::unique_ptr<CTrack> track, std::size_t position);
    // The track to import from the file's bytes, or null (after a message) when there is none.
    std::unique_ptr<CTrack> ReadImportedTrack(std::span<const std::uint8_t> bytes, const std::string& path,
                                              bool& fromTaal) const;
    // Asks whether the selected track takes the imported track's instrument and changes it when told
    // to; false when the import stops here.
    bool AgreeOnInstrument(const CTrack& imported, bool fromTaal);
};
