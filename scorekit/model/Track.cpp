/*
 * Holds the music parts of one instrument on one channel and turns their notes into a single block
 * of MIDI events. The track owns its parts, the parts own their notes, and each note points back
 * to its part, which is how a note is traced to this track. Edits of pitch, time and loudness are
 * passed down to the parts, which keep their own start and length. Two things must hold between
 * calls: m_numParts mirrors the size of m_parts, and the parts stand in start order, because
 * insertion searches by start.
 */
#include "scorekit/model/Track.h"

#include "interfaces/framework/Messages.h"
#include "interfaces/framework/StringTable.h"
#include "interfaces/sharedtab/Instruments.h"
#include "interfaces/sharedtab/SortEvents.h"
#include "scorekit/model/Truncate.h"

#include <algorithm>
#include <limits>

VL_IMPLEMENT_SERIAL(CTrack)

namespace {

constexpr int kMsgCannotFindNote = 42037;
constexpr int kMsgOutOfMemory = 42055;
constexpr int kMsgCannotFindMusPart = 42068;
constexpr int kResHarmonium = 42019;

// SetMode falls back on these, one for each mode.
constexpr instrumentID kDefaultMelodyInstrument = 12;
constexpr instrumentID kDefaultPercussionInstrument = 20;
constexpr instrumentID kDefaultTanpuraInstrument = 11;

// The smallest stored part after the first: a back-reference class tag and 16 bytes of fields.
constexpr std::size_t kMinStoredPartBytes = 18;
// The bank selects and the program change that open every track's events.
constexpr int kSetupEvents = 3;

// Percussion notes in this range keep to their block of 12 when transposed; the others stay.
constexpr int kFirstBlockNote = 8;
// The range 8 to 91 is exactly seven blocks of 12, so a stroke that wraps within its block cannot
// leave it.
constexpr int kLastBlockNote = 91;

} // namespace

CTrack::CTrack() : m_name(LoadString(kResHarmonium)) {}

CTrack::CTrack(BYTE channel, instrumentID instrument, const std::string& name)
    : m_channel(channel), m_mode(static_cast<BYTE>(GetMode(instrument))), m_instrument(instrument),
      m_name(name)
{
}

// The copied parts are new objects whose notes name them as owner, so the two tracks share nothing
// that is edited. AppendCopiesOf also sets m_numParts.
CTrack::CTrack(const CTrack& other)
    : CObject(other), m_transpose(other.m_transpose), m_mute(other.m_mute), m_solo(other.m_solo),
      m_channel(other.m_channel), m_mode(other.m_mode), m_instrument(other.m_instrument),
      m_volume(other.m_volume), m_name(other.m_name)
{
    AppendCopiesOf(other.m_parts);
}

// Overwrites the fields but keeps the parts already held and adds the copies after them. Call
// DeleteAllMusParts first where the source's parts alone are wanted.
CTrack& CTrack::operator=(const CTrack& other)
{
    if (this == &other)
        return *this;
    m_transpose = other.m_transpose;
    m_mute = other.m_mute;
    m_solo = other.m_solo;
    m_channel = other.m_channel;
    m_mode = other.m_mode;
    m_instrument = other.m_instrument;
    m_volume = other.m_volume;
    m_name = other.m_name;
    AppendCopiesOf(other.m_parts);
    return *this;
}

// Adds at the end without regard to start times, so a list that already held parts may need Sort
// before the next AddMusPart.
void CTrack::AppendCopiesOf(const PartList& parts)
{
    m_parts.reserve(m_parts.size() + parts.size());
    for (const auto& part : parts)
        m_parts.push_back(std::make_unique<CTimedMusPart>(*part));
    m_numParts = static_cast<std::int32_t>(m_parts.size());
}

void CTrack::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Saving reorders the live track as well, both its parts and the notes inside them.
        Sort(kSortByStart);
        ar.WriteCount(m_parts.size());
        for (const auto& part : m_parts)
            ar.WriteObject(part.get());
        ar << m_channel << m_mode << m_instrument;
        ar.WriteString(m_name);
        ar << m_volume;
        return;
    }

    // Parts are collected in a local list, so a failed load frees them and leaves m_parts as it
    // was. The plain fields are read straight into the members and may already have changed by
    // then.
    PartList parts;
    try {
        const std::size_t count = ar.ReadCount(kMinStoredPartBytes);
        parts.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            parts.push_back(ar.ReadObject<CTimedMusPart>());
        ar >> m_channel >> m_mode >> m_instrument;
        m_name = ar.ReadString();
        ar >> m_volume;
        if (!IsInstrumentValid(m_instrument) || m_mode > kModeTanpura || m_channel > 16 || m_volume > 127)
            throw ArchiveError("invalid track");
    } catch (...) {
        m_name.clear();
        throw;
    }
    // These three are not stored, so a loaded track starts untransposed, unmuted and not soloed.
    m_transpose = m_mute = m_solo = 0;
    // Loaded parts join those already held rather than replacing them.
    for (auto& part : parts)
        m_parts.push_back(std::move(part));
    m_numParts = static_cast<std::int32_t>(m_parts.size());
}

// Mode and instrument are kept in step: a new mode selects its default instrument, while asking
// for the current mode keeps the instrument chosen. SetInstrument works the other way and derives
// the mode.
void CTrack::SetMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = static_cast<BYTE>(mode);
    m_instrument = mode == kModePercussion ? kDefaultPercussionInstrument
                   : mode == kModeTanpura  ? kDefaultTanpuraInstrument
                                           : kDefaultMelodyInstrument;
}

void CTrack::SetInstrument(instrumentID instrument)
{
    if (instrument == m_instrument)
        return;
    m_instrument = instrument;
    m_mode = static_cast<BYTE>(GetMode(instrument));
}

std::ptrdiff_t CTrack::IndexOf(const CTimedMusPart* part) const
{
    const auto found = std::find_if(m_parts.begin(), m_parts.end(),
                                    [part](const auto& held) { return held.get() == part; });
    return found == m_parts.end() ? -1 : found - m_parts.begin();
}

// Takes ownership and returns the index; the part must not be null. Among equal starts the new
// part goes first: with starts 0, 96 and 192, another part at 96 lands at index 1.
int CTrack::AddMusPart(std::unique_ptr<CTimedMusPart> part)
{
    const std::int32_t start = part->m_startTime;
    std::size_t index = m_parts.size();
    // Parts are kept in start order, so a part starting after the last one is appended at once.
    if (!m_parts.empty() && m_parts.back()->m_startTime >= start) {
        const auto found = std::find_if(m_parts.begin(), m_parts.end(),
                                        [start](const auto& held) { return held->m_startTime >= start; });
        index = static_cast<std::size_t>(found - m_parts.begin());
    }
    m_parts.insert(m_parts.begin() + static_cast<std::ptrdiff_t>(index), std::move(part));
    ++m_numParts;
    return static_cast<int>(index);
}

// Destroys the part with its notes, so pointers to either are dead afterwards. The argument is
// only compared until it is found, so null or a part of another track gives kMusPartNotFound.
errCode CTrack::DeleteMusPart(CTimedMusPart* part)
{
    const std::ptrdiff_t index = IndexOf(part);
    if (index < 0) {
        ShowMessage(kMsgCannotFindMusPart, MessageIcon::Warning);
        return kMusPartNotFound;
    }
    m_parts.erase(m_parts.begin() + index);
    --m_numParts;
    return kSuccess;
}

void CTrack::DeleteAllMusParts()
{
    m_parts.clear();
    m_numParts = 0;
}

CTimedMusPart* CTrack::GetDefaultMusPart() const
{
    const auto found = std::find_if(m_parts.begin(), m_parts.end(),
                                    [](const auto& part) { return part->m_id == 0; });
    return found == m_parts.end() ? nullptr : found->get();
}

// Finds the smallest unused positive identifier. With identifiers 0, 1 and 3 the table covers 0 to
// 4 and the answer is 2.
int CTrack::GetNextAvailableMusPartId() const
{
    // The answer is at most the part count plus one, so larger identifiers need no record.
    std::vector<bool> used(m_parts.size() + 2, false);
    for (const auto& part : m_parts)
        if (part->m_id > 0 && static_cast<std::size_t>(part->m_id) < used.size())
            used[static_cast<std::size_t>(part->m_id)] = true;
    std::size_t id = 1;
    // Ends inside the table: n parts can mark at most n of the n + 1 entries from 1 upwards.
    while (used[id])
        ++id;
    return static_cast<int>(id);
}

// Counting stops at two, so the result means none, one or several, not an exact total.
int CTrack::GetNumMusPartInstances(int id) const
{
    int instances = 0;
    for (const auto& part : m_parts)
        if (part->m_id == id && ++instances == 2)
            break;
    return instances;
}

// Steps through the parts sharing an identifier. Start with position 0 and pass the same variable
// back; it is left just past the part returned, so adding or deleting parts between calls can skip
// or repeat one.
CTimedMusPart* CTrack::GetNextPart(int id, std::size_t& position) const
{
    for (; position < m_parts.size(); ++position) {
        if (m_parts[position]->m_id == id)
            return m_parts[position++].get();
    }
    return nullptr;
}

void CTrack::MergeTrack(const CTrack* other, int offset)
{
    // Copies are made first, so merging a track into itself adds each part once.
    PartList copies;
    copies.reserve(other->m_parts.size());
    for (const auto& part : other->m_parts)
        copies.push_back(std::make_unique<CTimedMusPart>(*part));
    for (auto& copy : copies) {
        // The identifier is chosen and the copy added within the same pass, or two copies would
        // get the same one. It also has to precede the slide, since a part with identifier 0 is
        // held at tick 0.
        copy->m_id = GetNextAvailableMusPartId();
        copy->Slide(offset);
        AddMusPart(std::move(copy));
    }
}

// Folds all parts into the first, joining names as "A, B". The notes are appended part by part and
// not sorted here.
void CTrack::MergeMusicParts()
{
    if (m_parts.empty())
        return;
    CTimedMusPart& first = *m_parts.front();
    for (std::size_t i = 1; i < m_parts.size(); ++i) {
        CTimedMusPart& following = *m_parts[i];
        first.m_name += ", " + following.m_name;
        for (auto& note : following.m_notes) {
            // The old owner is destroyed by the resize below, so the note must point to its new
            // part.
            note->SetOwner(&first);
            first.m_notes.push_back(std::move(note));
        }
    }
    m_parts.resize(1);
    m_numParts = 1;
    // With a nonzero identifier the merged part starts at its earliest note instead of tick 0, so
    // this comes before the extent is updated.
    first.m_id = 1;
    first.UpdateLength();
}

// Adds to the first part with this identifier, which takes ownership, and returns the note's index
// there. If no part matches, the result is the identifier itself and the note still belongs to the
// caller.
int CTrack::AddNote(CNote* note, int id)
{
    const auto found = std::find_if(m_parts.begin(), m_parts.end(),
                                    [id](const auto& part) { return part->m_id == id; });
    if (found == m_parts.end())
        return id;
    return (*found)->AddNote(note);
}

errCode CTrack::DeleteNote(CNote* note)
{
    // The owner is looked up by address before it is used, so a note without an owner, or one from
    // another track, is refused.
    if (note == nullptr || IndexOf(note->m_owner) < 0) {
        ShowMessage(kMsgCannotFindNote, MessageIcon::Warning);
        return kNoteNotFound;
    }
    return note->m_owner->DeleteNote(note);
}

int CTrack::GetNumNotes() const
{
    std::size_t notes = 0;
    for (const auto& part : m_parts)
        notes += part->m_notes.size();
    return static_cast<int>(std::min<std::size_t>(notes, std::numeric_limits<int>::max()));
}

// Rewrites the stored notes, unlike m_transpose, which acts only when events are made. Clamping
// loses pitch: note 120 raised by 10 becomes 127, and lowering by 10 then gives 117.
void CTrack::Transpose(int semitones)
{
    if (semitones == 0)
        return;
    for (const auto& part : m_parts)
        part->Transpose(semitones);
}

// Each part stops at tick 0 on its own, so a slide to the left can change the gaps: parts at 48
// and 96 moved by -60 start at 0 and 36.
void CTrack::Slide(int ticks)
{
    if (ticks == 0)
        return;
    for (const auto& part : m_parts)
        part->Slide(ticks);
}

void CTrack::ChangeVelocity(float factor)
{
    for (const auto& part : m_parts)
        part->ChangeVelocity(factor);
}

// Each part grows from its own start and the starts do not spread: a part from 96 to 192 stretched
// by 2 runs to 288 and may overlap the next.
void CTrack::Stretch(float factor)
{
    if (factor == 1.0f)
        return;
    for (const auto& part : m_parts)
        part->Stretch(factor);
}

// After sorting by end, sort by start again before AddMusPart, whose search expects start order.
void CTrack::Sort(SortBy key)
{
    // A stable sort: parts of equal keys keep their order. Tracks are mostly in order already.
    const auto sortBy = [this](auto less) {
        if (!std::is_sorted(m_parts.begin(), m_parts.end(), less))
            std::stable_sort(m_parts.begin(), m_parts.end(), less);
    };
    if (key == kSortByStart)
        sortBy([](const auto& a, const auto& b) { return a->m_startTime < b->m_startTime; });
    else if (key == kSortByEnd)
        sortBy([](const auto& a, const auto& b) {
            // Added in 64 bits, as a late start plus a long length can exceed 32.
            return std::int64_t{a->m_startTime} + a->m_length < std::int64_t{b->m_startTime} + b->m_length;
        });
    for (const auto& part : m_parts)
        part->Sort(key);
}

// Relies on the cached lengths, so parts must be up to date; a track without parts gives 0.
int CTrack::GetLastEventTime() const
{
    std::int64_t last = 0;
    for (const auto& part : m_parts)
        last = std::max(last, std::int64_t{part->m_startTime} + part->m_length);
    return SaturateToInt(last);
}

int CTrack::TransposedNote(int note) const
{
    if (m_mode != kModePercussion)
        return ClampTo<int>(std::int64_t{note} + m_transpose, 0, 127);
    // Percussion keys are strokes, not pitches: a stroke stays within its block of 12 and only the
    // blocks 8 to 91 move at all.
    if (note < kFirstBlockNote || note > kLastBlockNote)
        return note;
    const int blockStart = kFirstBlockNote + 12 * ((note - kFirstBlockNote) / 12);
    // The second remainder brings negative values back into 0 to 11. Note 19 raised by 3 gives 14,
    // then 2, so it becomes 10; note 8 lowered by 1 gives -1, then 11, so it becomes 19.
    const int withinBlock = static_cast<int>(((std::int64_t{note} + m_transpose - kFirstBlockNote) % 12 + 12) % 12);
    return blockStart + withinBlock;
}

// Returns a malloc block that the caller must release with free, and sets count to its size. On
// failure it returns null with a count of 0.
MidiEvent* CTrack::CreateMidiEvents(int& count, int bendSpan) const
{
    std::int64_t total = kSetupEvents;
    for (const auto& part : m_parts)
        for (const auto& note : part->m_notes)
            total += note->GetNumMidiEvents();

    // The total is checked against int first because count is an int.
    auto* events = total <= std::numeric_limits<int>::max()
                       ? static_cast<MidiEvent*>(std::malloc(static_cast<std::size_t>(total) * sizeof(MidiEvent)))
                       : nullptr;
    if (events == nullptr) {
        ShowMessage(kMsgOutOfMemory, MessageIcon::Stop);
        count = 0;
        return nullptr;
    }

    // Channels above 15 would turn every status byte into another kind of message.
    const auto channel = static_cast<std::uint8_t>(m_channel & 0x0F);
    // An instrument not found in the table keeps bank 0.
    BYTE bankMSB = 0;
    BYTE bankLSB = 0;
    const std::int16_t index = FindInstrument(m_instrument);
    if (index >= 0 && index < numInstruments()) {
        bankMSB = instruments()[static_cast<std::size_t>(index)].bankMSB & 0x7F;
        bankLSB = instruments()[static_cast<std::size_t>(index)].bankLSB & 0x7F;
    }
    // Controllers 0 and 32 select the bank, which takes effect with the program change, so they
    // must come first. Ticks 0, 1 and 2 keep that order through sorting, as note events start at
    // tick 3.
    events[0] = {0, static_cast<std::uint8_t>(0xB0 + channel), 0, bankMSB, 0};
    events[1] = {1, static_cast<std::uint8_t>(0xB0 + channel), 32, bankLSB, 0};
    events[2] = {2, static_cast<std::uint8_t>(0xC0 + channel), static_cast<std::uint8_t>(m_instrument & 0x7F), 0, 0};

    MidiEvent* next = events + kSetupEvents;
    for (const auto& part : m_parts) {
        for (const auto& note : part->m_notes) {
            const int written = note->GetNumMidiEvents();
            // Passed as a difference because the note adds it to its own pitch: percussion note 19
            // with a transposition of 3 sends -9 and sounds as 10.
            note->ConvertToMidiEvents(next, bendSpan, TransposedNote(note->m_note) - note->m_note);
            for (int i = 0; i < written; ++i)
                next[i].status = static_cast<std::uint8_t>(next[i].status + channel);
            next += written;
        }
    }

    count = static_cast<int>(total);
    // Until here events stand note by note, each note-off directly behind its note-on, so their
    // times jump back and forth.
    SortEvents(events, static_cast<unsigned>(total));
    return events;
}
