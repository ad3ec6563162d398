#pragma once
// A music part: a named list of notes for one instrument. Notes keep absolute track times.

#include "interfaces/framework/Archive.h"
#include "interfaces/framework/SharedTypes.h"
#include "scorekit/model/Note.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTimedMusPart;

class CMusPart : public CObject {
    VL_DECLARE_SERIAL(CMusPart)

public:
    using NoteList = std::vector<std::unique_ptr<CNote>>;

    CMusPart() = default;
    // Deep copy: every note is copied and owned by the new part.
    CMusPart(const CMusPart& other);
    // Copies the fields and appends copies of the source's notes after the notes already held.
    CMusPart& operator=(const CMusPart& other);
    ~CMusPart() override = default;

    void Serialize(CArchive& ar) override;

    virtual void Stretch(float factor);
    virtual void StretchLeft(float factor);
    virtual void StretchRight(float factor);
    virtual void UpdateLength();
    virtual int GetLength();
    // Takes ownership and inserts the note before the first note starting at or after it; returns
    // its index. The cached extent grows by the note's (it stays current as long as notes moved
    // directly are followed by UpdateLength, as CNote::Slide does).
    virtual int AddNote(std::unique_ptr<CNote> note);
    // Deletes the note; kNoteNotFound when it is not in this part.
    virtual errCode DeleteNote(CNote* note);

    int AddNote(CNote* note) { return AddNote(std::unique_ptr<CNote>(note)); }

    bool IsEmpty() const { return m_notes.empty(); }
    void SetName(const std::string& name) { m_name = name; }
    // Orders the notes by start (kSortByStart) or end (kSortByEnd); other keys change nothing.
    void Sort(SortBy key);
    void ChangeVelocity(float factor);

    std::int32_t m_length = 0;
    std::int32_t m_id = 0;
    std::string m_name = "Default";
    instrumentID m_instrument = 12;
    NoteList m_notes;

protected:
    // What the notes of this part point back to: the part itself when it is a timed part.
    virtual CTimedMusPart* NoteOwner() { return nullptr; }
    // Sets every note's owner to NoteOwner().
    void AdoptNotes();
    // Reads or writes the fields of a music part (everything but the timed part's start).
    void SerializePart(CArchive& ar);
    void AppendCopiesOf(const NoteList& notes);
    // Index of `note` in m_notes, or -1.
    std::ptrdiff_t IndexOf(const CNote* note) const;
    // Index at which a note starting at `start` is inserted.
    std::size_t InsertionIndex(std::int32_t start) const;
};
