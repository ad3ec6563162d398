#pragma once
// One instrument line of a composition: channel, instrument, mode, volume and the timed music parts
// that hold its notes, and its conversion to a time-ordered MIDI event array.

#include "interfaces/framework/Archive.h"
#include "interfaces/framework/SharedTypes.h"
#include "scorekit/model/TimedMusPart.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class CTaal;
class CVLFileInfo;
struct MidiExportInfo;

// Frees an event array made by CTrack::CreateMidiEvents.
struct MidiEventArrayDeleter {
    void operator()(MidiEvent* events) const { std::free(events); }
};
using MidiEventArray = std::unique_ptr<MidiEvent[], MidiEventArrayDeleter>;

class CTrack : public CObject {
    VL_DECLARE_SERIAL(CTrack)

public:
    using PartList = std::vector<std::unique_ptr<CTimedMusPart>>;

    CTrack();
    CTrack(BYTE channel, instrumentID instrument, const std::string& name);
    // The percussion track of a taal: one part per sounding bol, laid end to end from tick 0.
    CTrack(const CTaal& taal, BYTE channel);
    // Deep copy: every part is copied with its notes.
    CTrack(const CTrack& other);
    // Copies the fields and appends copies of the source's parts after the parts already held.
    CTrack& operator=(const CTrack& other);
    ~CTrack() override = default;

    void Serialize(CArchive& ar) override;

    void SetName(const std::string& name) { m_name = name; }
    void SetChannel(BYTE channel) { m_channel = channel; }
    // Setting a mode picks its default instrument; setting an instrument takes its mode.
    void SetMode(int mode);
    void SetInstrument(instrumentID instrument);

    // Takes ownership and inserts the part before the first part starting at or after it; returns
    // its index.
    int AddMusPart(std::unique_ptr<CTimedMusPart> part);
    int AddMusPart(CTimedMusPart* part) { return AddMusPart(std::unique_ptr<CTimedMusPart>(part)); }
    // Deletes the part; shows "Cannot find music part" and returns kMusPartNotFound when it is not
    // in this track.
    errCode DeleteMusPart(CTimedMusPart* part);
    void DeleteAllMusParts();
    CTimedMusPart* GetDefaultMusPart() const;
    int GetNextAvailableMusPartId() const;
    // How many parts carry `id`, counting no further than 2.
    int GetNumMusPartInstances(int id) const;
    // The next part with `id` at or after `position`, which is left just after it; null when none
    // follows.
    CTimedMusPart* GetNextPart(int id, std::size_t& position) const;
    // Adds deep copies of `other`'s parts under new identifiers, shifted by `offset`.
    void MergeTrack(const CTrack* other, int offset);
    // Folds every part into the first one.
    void MergeMusicParts();

    // Adds the note to the part with identifier `id`, which takes ownership, and returns its index
    // there. When no part has that identifier the note stays the caller's and `id` is returned.
    int AddNote(CNote* note, int id);
    // Deletes the note from its owning part; shows "Cannot find note" and returns kNoteNotFound
    // when its owner is not in this track.
    errCode DeleteNote(CNote* note);
    int GetNumNotes() const;

    void Transpose(int semitones);
    void Slide(int ticks);
    void ChangeVelocity(float factor);
    void Stretch(float factor);
    void Sort(SortBy key);

    bool IsEmpty() const { return m_parts.empty(); }
    int GetLastEventTime() const;
    int GetLength() const { return GetLastEventTime(); }

    // The track's events in time order: bank selects at ticks 0 and 1, the program change at tick 2,
    // then every note. Shows "Out of memory" and returns null with count 0 when the array cannot be
    // had. Free the result with std::free (or hold it in a MidiEventArray).
    MidiEvent* CreateMidiEvents(int& count, int bendSpan) const;
    // Writes the track as a two-track Standard MIDI File; 1 on success, 0 (after a message) on failure.
    // The texts, resolution, beats per cycle and loop end come from the composition information.
    int SaveAsMidi(const std::string& path, const MidiExportInfo& info, int bendSpan) const;
    int SaveAsMidi(const std::string& path, const CVLFileInfo& info, int bendSpan) const;

    std::int32_t m_numParts = 0;
    std::int32_t m_transpose = 0;
    std::int32_t m_mute = 0;
    std::int32_t m_solo = 0;
    BYTE m_channel = 0;
    BYTE m_mode = kModeMelody;
    instrumentID m_instrument = 12;
    BYTE m_volume = 127;
    std::string m_name;
    PartList m_parts;

private:
    void AppendCopiesOf(const PartList& parts);
    std::ptrdiff_t IndexOf(const CTimedMusPart* part) const;
    // The note number a note is sent with, after the track's transposition.
    int TransposedNote(int note) const;
};
