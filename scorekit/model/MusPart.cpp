/*
 * Owns a music part's notes and looks after their order, their owner links and the part's length
 * as notes are added, deleted, stretched, copied and stored. AddNote places a note through
 * InsertionIndex, which relies on the list being in start order; Sort can restore that order.
 * Notes that are copied, loaded or added get NoteOwner() as their owner. m_length is stored apart
 * from the notes, so adding, deleting and stretching bring it up to date.
 */
#include "scorekit/model/MusPart.h"

#include "interfaces/sharedtab/Instruments.h"
#include "scorekit/model/Truncate.h"

#include <algorithm>

VL_IMPLEMENT_SERIAL(CMusPart)

namespace {

// The smallest stored note after the first: a back-reference class tag and 28 bytes of fields.
constexpr std::size_t kMinStoredNoteBytes = 30;

} // namespace

CMusPart::CMusPart(const CMusPart& other)
    : CObject(other), m_length(other.m_length), m_id(other.m_id), m_name(other.m_name),
      m_instrument(other.m_instrument)
{
    AppendCopiesOf(other.m_notes);
}

CMusPart& CMusPart::operator=(const CMusPart& other)
{
    if (this == &other)
        return *this;
    m_length = other.m_length;
    m_id = other.m_id;
    m_name = other.m_name;
    m_instrument = other.m_instrument;
    AppendCopiesOf(other.m_notes);
    return *this;
}

// Makes deep copies and puts them behind the notes already held, without sorting; m_length is left
// to the caller.
void CMusPart::AppendCopiesOf(const NoteList& notes)
{
    m_notes.reserve(m_notes.size() + notes.size());
    CTimedMusPart* owner = NoteOwner();
    for (const auto& note : notes) {
        auto copy = std::make_unique<CNote>(*note);
        copy->SetOwner(owner);
        m_notes.push_back(std::move(copy));
    }
}

void CMusPart::AdoptNotes()
{
    CTimedMusPart* owner = NoteOwner();
    for (const auto& note : m_notes)
        note->SetOwner(owner);
}

void CMusPart::SerializePart(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Loading reads the fields in this same order, so a change on one side has to be made on
        // the other.
        ar << m_id << m_instrument << m_length;
        ar.WriteString(m_name);
        ar.WriteCount(m_notes.size());
        for (const auto& note : m_notes)
            ar.WriteObject(note.get());
        return;
    }

    ar >> m_id >> m_instrument >> m_length;
    m_name = ar.ReadString();
    try {
        if (!IsInstrumentValid(m_instrument) || m_length < 0)
            throw ArchiveError("invalid music part");
        const std::size_t count = ar.ReadCount(kMinStoredNoteBytes);
        // Collected apart from m_notes, so an exception halfway through the notes leaves the held
        // list as it was.
        NoteList notes;
        notes.reserve(count);
        CTimedMusPart* owner = NoteOwner();
        for (std::size_t i = 0; i < count; ++i) {
            notes.push_back(ar.ReadObject<CNote>());
            notes.back()->SetOwner(owner);
        }
        if (m_notes.empty())
            m_notes = std::move(notes);
        else
            m_notes.insert(m_notes.end(), std::make_move_iterator(notes.begin()),
                           std::make_move_iterator(notes.end()));
    } catch (...) {
        m_name.clear();
        throw;
    }
}

void CMusPart::Serialize(CArchive& ar)
{
    SerializePart(ar);
}

// Compares addresses, not contents: an equal copy of a held note gives -1.
std::ptrdiff_t CMusPart::IndexOf(const CNote* note) const
{
    const auto found = std::find_if(m_notes.begin(), m_notes.end(),
                                    [note](const auto& held) { return held.get() == note; });
    return found == m_notes.end() ? -1 : found - m_notes.begin();
}

std::size_t CMusPart::InsertionIndex(std::int32_t start) const
{
    // Notes are kept in start order, so a note starting after the last one is appended at once.
    if (m_notes.empty() || m_notes.back()->m_start < start)
        return m_notes.size();
    // A note goes in front of those with the same start: among starts 0, 480, 480 and 960, a new
    // 480 gets index 1.
    const auto found = std::find_if(m_notes.begin(), m_notes.end(),
                                    [start](const auto& held) { return held->m_start >= start; });
    return static_cast<std::size_t>(found - m_notes.begin());
}

int CMusPart::AddNote(std::unique_ptr<CNote> note)
{
    note->SetOwner(NoteOwner());
    // Read before the note is moved into the list, which leaves the pointer null.
    const std::int32_t end = note->m_end;
    const std::size_t index = InsertionIndex(note->m_start);
    m_notes.insert(m_notes.begin() + static_cast<std::ptrdiff_t>(index), std::move(note));
    m_length = std::max(m_length, end);
    return static_cast<int>(index);
}

errCode CMusPart::DeleteNote(CNote* note)
{
    const std::ptrdiff_t index = IndexOf(note);
    if (index < 0)
        return kNoteNotFound;
    // Destroys the note, so the caller's pointer dangles afterwards. The length is measured again
    // because this note may have had the latest end.
    m_notes.erase(m_notes.begin() + index);
    m_length = GetLength();
    return kSuccess;
}

// Scans the whole list, since the last note by start need not end last: 0 to 960 and 480 to 720
// give 960. Without notes the result is 0, and m_length is not changed here.
int CMusPart::GetLength()
{
    std::int32_t end = 0;
    for (const auto& note : m_notes)
        end = std::max(end, note->m_end);
    return end;
}

void CMusPart::UpdateLength()
{
    m_length = GetLength();
}

void CMusPart::Sort(SortBy key)
{
    // A stable sort: notes of equal keys keep their order. Parts are mostly in order already (every
    // save sorts), so that is checked first.
    const auto sortBy = [this](auto less) {
        // Sorting moves the owning pointers, not the notes, so CNote pointers held elsewhere stay
        // valid.
        if (!std::is_sorted(m_notes.begin(), m_notes.end(), less))
            std::stable_sort(m_notes.begin(), m_notes.end(), less);
    };
    if (key == kSortByStart)
        sortBy([](const auto& a, const auto& b) { return a->m_start < b->m_start; });
    else if (key == kSortByEnd)
        sortBy([](const auto& a, const auto& b) { return a->m_end < b->m_end; });
}

void CMusPart::ChangeVelocity(float factor)
{
    for (const auto& note : m_notes)
        note->ChangeVelocity(factor);
}

void CMusPart::Stretch(float factor)
{
    // Returning early spares the trip through float, which cannot hold every tick above 16777216
    // exactly.
    if (factor == 1.0f)
        return;
    // Scales about tick 0.
    for (const auto& note : m_notes) {
        note->m_start = TruncToInt(static_cast<float>(note->m_start) * factor);
        note->m_end = TruncToInt(static_cast<float>(note->m_end) * factor);
    }
    UpdateLength();
}

void CMusPart::StretchLeft(float factor)
{
    if (factor == 1.0f)
        return;
    // The end stays and the duration grows to the left: 480 to 960 with factor 2 becomes 0 to 960.
    for (const auto& note : m_notes)
        note->m_start = TruncToInt(static_cast<float>(note->m_end) -
                                   factor * static_cast<float>(note->m_end - note->m_start));
    UpdateLength();
}

void CMusPart::StretchRight(float factor)
{
    if (factor == 1.0f)
        return;
    // The start stays, so the order by start holds: 480 to 960 with factor 1.5 ends at 480 + 720 =
    // 1200.
    for (const auto& note : m_notes)
        note->m_end = TruncToInt(static_cast<float>(note->m_start) +
                                 factor * static_cast<float>(note->m_end - note->m_start));
    UpdateLength();
}
