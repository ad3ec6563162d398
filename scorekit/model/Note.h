#pragma once
// One pitched note or percussion stroke of a music part, with an optional pitch bend, and its
// conversion to time-stamped MIDI events.

#include "interfaces/framework/Archive.h"
#include "interfaces/framework/SharedTypes.h"

#include <cstdint>
#include <string>

class CSound;
class CTimedMusPart;

// Bend curve shapes; the codes are the audio engine's curve-shape codes.
enum BendShape : std::uint8_t {
    kBendLinear = 0,
    kBendInstant = 1,
    kBendExponential = 2,
    kBendLogarithmic = 3,
    kBendSine = 4,
};

class CNote : public CObject {
    VL_DECLARE_SERIAL(CNote)

public:
    CNote();
    CNote(MidiNote note, int start, int length, BYTE velocity);
    // One stroke of a taal bol; `referenceLevel` is the loudest level of the taal in decibels.
    CNote(const CSound& sound, int start, float beats, float referenceLevel, CTimedMusPart* owner);
    CNote(const CNote&) = default;
    CNote& operator=(const CNote&) = default;
    ~CNote() override = default;

    // Compares every stored field; the owner is not compared.
    bool operator==(const CNote& other) const;
    bool operator!=(const CNote& other) const { return !(*this == other); }

    void Serialize(CArchive& ar) override;

    void SetName();
    void SetOwner(CTimedMusPart* part) { m_owner = part; }
    // Moves the note; a note that would start before 0 goes to 0 keeping its length. The owner (which
    // must be set) recomputes its extent afterwards.
    void Slide(int ticks);
    // Moves the note as Slide does but leaves the owner's extent to the caller, which updates it
    // once after moving many notes.
    void Move(int ticks);
    void Transpose(int semitones);
    void Stretch(float factor);
    void ChangeVelocity(float factor);
    int GetLength() const { return m_end - m_start; }

    int GetNumMidiEvents() const;
    // Writes GetNumMidiEvents() records at `out`, all on channel 0.
    void ConvertToMidiEvents(MidiEvent* out, int bendSpan, int transpose) const;
    // Writes the pitch-bend records only.
    void CreatePBEvents(MidiEvent* out, int bendSpan) const;

    // Fields are laid out widest first so that a note stays small.
    CTimedMusPart* m_owner = nullptr;
    std::string m_name = "C#5";
    std::int32_t m_start = 0;
    std::int32_t m_end = kTicksPerBeat;
    std::int32_t m_bendStartOffset = 0;
    std::int32_t m_bendEndOffset = 0;
    std::int16_t m_bendFrom = 2;
    std::int16_t m_bendTo = 0;
    BYTE m_velocity = 127;
    MidiNote m_note = 61;
    BYTE m_bendShape = kBendLinear;
    // Stored as a 32-bit flag; held in a byte, which keeps a note within the allocator's 80-byte size
    // class. Any nonzero stored value reads as set.
    bool m_hasBend = false;

private:
    static MidiNote SoundId2Note(int soundId);
    // Bend steps written by CreatePBEvents.
    int GetNumBendSteps() const;
};
