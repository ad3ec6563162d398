#pragma once
// A music part placed on a track's timeline. Its start and length follow from its notes; the default
// part (identifier 0) always starts at tick 0.

#include "scorekit/model/MusPart.h"

#include <cstdint>

class CBol2;

class CTimedMusPart : public CMusPart {
    VL_DECLARE_SERIAL(CTimedMusPart)

public:
    CTimedMusPart() = default;
    CTimedMusPart(unsigned startTime, unsigned id, instrumentID instrument);
    // The part of one taal bol; `referenceLevel` is the loudest level of the taal in decibels.
    CTimedMusPart(const CBol2& bol, unsigned id, int startTime, float referenceLevel);
    CTimedMusPart(const CTimedMusPart& other);
    CTimedMusPart& operator=(const CTimedMusPart& other);
    ~CTimedMusPart() override = default;

    void Serialize(CArchive& ar) override;

    // Stretch keeps the part's start (it is StretchRight); StretchLeft keeps its end.
    void Stretch(float factor) override;
    void StretchLeft(float factor) override;
    void StretchRight(float factor) override;
    // Also sets m_startTime: 0 for the default part, else the earliest note start.
    int GetLength() override;
    int AddNote(std::unique_ptr<CNote> note) override;
    using CMusPart::AddNote;

    int GetEndTime() const { return m_startTime + m_length; }
    void Slide(int ticks);
    void Transpose(int semitones);
    void SetStartTime();

    std::int32_t m_startTime = -1;

protected:
    CTimedMusPart* NoteOwner() override { return this; }
};
