#include "scorekit/model/TimedMusPart.h"

#include "scorekit/model/Truncate.h"

#include <algorithm>
#include <limits>

VL_IMPLEMENT_SERIAL(CTimedMusPart)

CTimedMusPart::CTimedMusPart(unsigned startTime, unsigned id, instrumentID instrument)
    : m_startTime(static_cast<std::int32_t>(startTime))
{
    m_id = static_cast<std::int32_t>(id);
    m_instrument = instrument;
}

CTimedMusPart::CTimedMusPart(const CTimedMusPart& other) : CMusPart(other), m_startTime(other.m_startTime)
{
    AdoptNotes(); // the base copy could not name this part as the owner yet
}

CTimedMusPart& CTimedMusPart::operator=(const CTimedMusPart& other)
{
    if (this == &other)
        return *this;
    CMusPart::operator=(other);
    m_startTime = other.m_startTime;
    return *this;
}

void CTimedMusPart::Serialize(CArchive& ar)
{
    SerializePart(ar);
    ar.Exchange(m_startTime);
    if (ar.IsLoading() && m_startTime < 0) {
        m_notes.clear();
        m_name.clear();
        throw ArchiveError("invalid music part start");
    }
}

int CTimedMusPart::GetLength()
{
    if (m_notes.empty()) {
        // An empty part keeps its place; without this a named part would get the scan's sentinel
        // start and a negative length, which no loader accepts back.
        if (m_id == 0)
            m_startTime = 0;
        return 0;
    }
    std::int32_t first = std::numeric_limits<std::int32_t>::max();
    std::int32_t last = 0;
    for (const auto& note : m_notes) {
        first = std::min(first, note->m_start);
        last = std::max(last, note->m_end);
    }
    if (m_id == 0) {
        m_startTime = 0;
        return last;
    }
    m_startTime = first;
    return last - first;
}

int CTimedMusPart::AddNote(std::unique_ptr<CNote> note)
{
    const std::int32_t start = note->m_start;
    const std::int32_t end = note->m_end;
    const bool wasEmpty = m_notes.empty();
    const std::int64_t oldEnd = std::int64_t{m_startTime} + m_length;
    const int index = CMusPart::AddNote(std::move(note));
    // The extent grows by the note's, which is what a rescan of all notes gives.
    if (m_id == 0) {
        m_startTime = 0;
        if (wasEmpty)
            m_length = end; // the base class kept the larger of the old length and the end
    } else {
        const std::int64_t first = wasEmpty ? start : std::min(m_startTime, start);
        const std::int64_t last = wasEmpty ? end : std::max<std::int64_t>(oldEnd, end);
        m_startTime = static_cast<std::int32_t>(first);
        m_length = SaturateToInt(last - first);
    }
    return index;
}

void CTimedMusPart::SetStartTime()
{
    if (m_id == 0) {
        m_startTime = 0;
    } else if (!m_notes.empty()) {
        m_startTime = (*std::min_element(m_notes.begin(), m_notes.end(), [](const auto& a, const auto& b) {
                          return a->m_start < b->m_start;
                      }))->m_start;
    }
    UpdateLength();
}

void CTimedMusPart::Slide(int ticks)
{
    if (ticks == 0)
        return;
    const std::int32_t newStart = std::max<std::int32_t>(0, SaturateToInt(std::int64_t{m_startTime} + ticks));
    const std::int32_t shift = SaturateToInt(std::int64_t{newStart} - m_startTime);
    if (shift == 0)
        return;
    m_startTime = newStart;
    for (const auto& note : m_notes)
        note->Move(shift);
    UpdateLength();
}

void CTimedMusPart::Transpose(int semitones)
{
    if (semitones == 0)
        return;
    for (const auto& note : m_notes)
        note->Transpose(semitones);
}

void CTimedMusPart::Stretch(float factor)
{
    StretchRight(factor);
}

void CTimedMusPart::StretchRight(float factor)
{
    if (factor == 1.0f)
        return;
    const float growth = factor - 1.0f;
    // Notes never move before the part's start here, so it holds for the whole loop.
    const std::int32_t partStart = m_startTime;
    for (const auto& note : m_notes) {
        note->Stretch(factor);
        note->Move(TruncToInt(static_cast<float>(std::int64_t{note->m_start} - partStart) * growth));
    }
    UpdateLength();
}

void CTimedMusPart::StretchLeft(float factor)
{
    if (factor == 1.0f)
        return;
    const std::int64_t end = GetEndTime();
    for (const auto& note : m_notes) {
        const std::int64_t start =
            end - TruncToInt(static_cast<float>(end - note->m_start) * factor);
        note->m_start = SaturateToInt(start < 0 ? 0 : start);
        note->m_end = SaturateToInt(end - TruncToInt(static_cast<float>(end - note->m_end) * factor));
    }
    UpdateLength();
}
