#include "scorekit/model/Note.h"

#include "interfaces/fieldkit/NoteNames.h"
#include "scorekit/model/TimedMusPart.h"
#include "scorekit/model/Truncate.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

VL_IMPLEMENT_SERIAL(CNote)

namespace {

// Ticks 0 to 2 carry a track's bank selects and program change, so no note event comes earlier.
constexpr std::int64_t kFirstNoteTick = 3;
// One pitch-bend event per this many ticks of the bend.
constexpr std::int64_t kTicksPerBendStep = 24;
constexpr int kBendCentre = 8192;

std::uint32_t EventTime(std::int64_t ticks)
{
    if (ticks < kFirstNoteTick)
        return kFirstNoteTick;
    return ticks > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<std::uint32_t>(ticks);
}

// Inner value k of a bend curve of n steps (1 <= k <= n - 2), between 0 and 1.
float BendCurveValue(int shape, int k, int n)
{
    const float position = static_cast<float>(k) / static_cast<float>(n + 1);
    switch (shape) {
    case kBendLinear:
        return position;
    case kBendExponential:
        return std::pow(10.0f, 2.0f * position - 2.0f);
    case kBendLogarithmic:
        return (1.0f + std::log10(10.0f * position)) / 2.0f;
    case kBendSine:
        return std::sin(static_cast<float>(k) * 1.5707964f / static_cast<float>(n + 1));
    default:
        // Shapes beyond the editor's range run straight, like the linear shape.
        return position;
    }
}

} // namespace

CNote::CNote() = default;

CNote::CNote(MidiNote note, int start, int length, BYTE velocity)
    : m_name(Note2Name(note)), m_start(start), m_end(SaturateToInt(std::int64_t{start} + length)),
      m_velocity(velocity), m_note(note)
{
}

bool CNote::operator==(const CNote& other) const
{
    return m_name == other.m_name && m_note == other.m_note && m_start == other.m_start &&
           m_velocity == other.m_velocity && m_end == other.m_end && m_hasBend == other.m_hasBend &&
           m_bendShape == other.m_bendShape && m_bendStartOffset == other.m_bendStartOffset &&
           m_bendEndOffset == other.m_bendEndOffset && m_bendFrom == other.m_bendFrom &&
           m_bendTo == other.m_bendTo;
}

// The stored note is a string between two runs of fixed-width values. Each run moves as one block:
// a million-note composition is loaded and saved field by field otherwise.
namespace {

constexpr std::size_t kHeadBytes = 10; // note, velocity, start, end
constexpr std::size_t kTailBytes = 17; // hasBend, shape, start offset, end offset, from, to

template <typename T>
void Put(std::uint8_t*& at, T value)
{
    std::memcpy(at, &value, sizeof value); // the suite runs on little-endian machines only
    at += sizeof value;
}

template <typename T>
void Take(const std::uint8_t*& at, T& value)
{
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
}

} // namespace

void CNote::Serialize(CArchive& ar)
{
    std::uint8_t head[kHeadBytes];
    std::uint8_t tail[kTailBytes];
    if (ar.IsStoring()) {
        std::uint8_t* at = head;
        Put(at, m_note), Put(at, m_velocity), Put(at, m_start), Put(at, m_end);
        at = tail;
        Put(at, std::int32_t{m_hasBend}), Put(at, m_bendShape), Put(at, m_bendStartOffset), Put(at, m_bendEndOffset);
        Put(at, m_bendFrom), Put(at, m_bendTo);
        ar.WriteBytes(head, kHeadBytes);
        ar.WriteString(m_name);
        ar.WriteBytes(tail, kTailBytes);
        return;
    }

    ar.ReadBytes(head, kHeadBytes);
    m_name = ar.ReadString();
    ar.ReadBytes(tail, kTailBytes);
    const std::uint8_t* at = head;
    Take(at, m_note), Take(at, m_velocity), Take(at, m_start), Take(at, m_end);
    at = tail;
    std::int32_t hasBend = 0;
    Take(at, hasBend), Take(at, m_bendShape), Take(at, m_bendStartOffset), Take(at, m_bendEndOffset);
    Take(at, m_bendFrom), Take(at, m_bendTo);
    m_hasBend = hasBend != 0;
    const bool valid = m_note < 128 && m_velocity < 128 && m_start >= 0 && m_end >= m_start &&
                       m_bendFrom < 128 && m_bendTo < 128;
    if (!valid) {
        m_name.clear();
        throw ArchiveError("invalid note");
    }
}

void CNote::SetName()
{
    m_name = Note2Name(m_note);
}

void CNote::Move(int ticks)
{
    if (ticks == 0 || (m_start == 0 && ticks < 0))
        return;
    if (ticks < 0 && std::int64_t{m_start} + ticks < 0) {
        m_end -= m_start;
        m_start = 0;
    } else {
        m_start = SaturateToInt(std::int64_t{m_start} + ticks);
        m_end = SaturateToInt(std::int64_t{m_end} + ticks);
    }
}

void CNote::Slide(int ticks)
{
    const std::int32_t oldStart = m_start;
    const std::int32_t oldEnd = m_end;
    Move(ticks);
    if (m_owner && (m_start != oldStart || m_end != oldEnd))
        m_owner->UpdateLength();
}

void CNote::Transpose(int semitones)
{
    m_note = ClampTo<MidiNote>(std::int64_t{m_note} + semitones, 0, 127);
}

void CNote::Stretch(float factor)
{
    const std::int32_t length = TruncToInt(static_cast<float>(m_end - m_start) * factor);
    // A note never ends before it starts, whatever the factor.
    m_end = SaturateToInt(std::int64_t{m_start} + (length < 0 ? 0 : length));
}

void CNote::ChangeVelocity(float factor)
{
    m_velocity = ClampTo<BYTE>(TruncToInt(static_cast<float>(m_velocity) * factor), 0, 127);
}

int CNote::GetNumBendSteps() const
{
    if (m_bendShape == kBendInstant)
        return 2;
    const std::int64_t span = (std::int64_t{m_end} + m_bendEndOffset) -
                              (std::int64_t{m_start} + m_bendStartOffset);
    return span > 0 ? static_cast<int>(span / kTicksPerBendStep) : 0;
}

int CNote::GetNumMidiEvents() const
{
    return m_hasBend ? 2 + GetNumBendSteps() : 2;
}

void CNote::ConvertToMidiEvents(MidiEvent* out, int bendSpan, int transpose) const
{
    // Kept within the MIDI range: a data byte above 127 would read as a status byte in the file.
    const auto key = ClampTo<std::uint8_t>(std::int64_t{m_note} + transpose, 0, 127);
    out[0] = {EventTime(m_start), 0x90, key, m_velocity, 0};
    // Raised like the note-on: an end before it would leave the note sounding for ever.
    out[1] = {EventTime(m_end), 0x80, key, 0, 0};
    if (m_hasBend)
        CreatePBEvents(out + 2, bendSpan);
}

void CNote::CreatePBEvents(MidiEvent* out, int bendSpan) const
{
    const int n = GetNumBendSteps();
    if (n == 0)
        return;
    const std::int64_t bendStart = std::int64_t{m_start} + m_bendStartOffset;
    const std::int64_t span = (std::int64_t{m_end} + m_bendEndOffset) - bendStart;
    // A full bend is half the span in semitones; a span below 2 would divide by zero.
    const int half = (bendSpan < 2 ? 2 : bendSpan) / 2;
    const int base = kBendCentre + kBendCentre * m_bendFrom / half;
    const int amplitude = kBendCentre * std::abs(m_bendFrom - m_bendTo) / half;
    const std::int64_t step = span / n;
    const bool falling = m_bendFrom > m_bendTo;

    for (int k = 0; k < n; ++k) {
        float curve = 0.0f;
        if (k == n - 1)
            curve = 1.0f;
        else if (k > 0)
            curve = BendCurveValue(m_bendShape, k, n);
        if (falling)
            curve = -curve;
        const int value =
            ClampTo<int>(std::int64_t{base} + TruncToInt(static_cast<float>(amplitude) * curve), 0, 16383);
        out[k] = {EventTime(bendStart + k * step), 0xE0, static_cast<std::uint8_t>(value & 0x7F),
                  static_cast<std::uint8_t>((value >> 7) & 0x7F), 0};
    }
}

MidiNote CNote::SoundId2Note(int soundId)
{
    static constexpr MidiNote kFirstKit[30] = {
        0,   94,  92,  101, 104, 102, 97,  111, 106, 107, //
        108, 115, 61,  73,  49,  109, 113, 110, 112, 114, //
        37,  121, 118, 119, 115, 116, 13,  25,  120, 85,
    };
    static constexpr MidiNote kSecondKit[18] = {
        0,   61, 61,  49, 37, 25, 109, 110, 111, //
        112, 13, 122, 85, 73, 92, 101, 94,  107,
    };
    if (soundId >= 0 && soundId < 30)
        return kFirstKit[soundId];
    if (soundId >= 1000 && soundId < 1018)
        return kSecondKit[soundId - 1000];
    return 0; // 31 and every identifier outside the table
}
