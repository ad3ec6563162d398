#include "scorekit/taal/Taal.h"

#include <algorithm>
#include <cmath>
#include <limits>

VL_IMPLEMENT_SERIAL(CTaal)

namespace {

// The smallest stored bol: a one-byte name, three 4-byte values and two strokes of a one-byte name,
// 4, 1 and 4 bytes; plus its 2-byte class tag.
constexpr std::size_t kMinTaggedBolBytes = 2 + 1 + 4 + 4 + 4 + 2 * (1 + 4 + 1 + 4);

// trunc(cycle beats) becomes the beats per cycle of a composition, which loads only within 0..1000.
constexpr float kCycleBeatsBelow = 1001.0f;
constexpr float kCycleBeatsAbove = -1.0f;

bool IsUsableLevel(float level) { return std::isfinite(level); }

// Rejects what would make an invalid or undefined track: a taal without bols, durations that are
// not finite, negative or too long for tick arithmetic, and levels that are not finite.
void CheckConvertible(float cycleBeats, const CTaal::BolList& bols)
{
    if (!(cycleBeats > kCycleBeatsAbove && cycleBeats < kCycleBeatsBelow))
        throw ArchiveError("taal cycle length out of range");
    if (bols.empty())
        throw ArchiveError("taal without bols");
    double totalTicks = 0;
    for (const auto& bol : bols) {
        if (!(std::isfinite(bol->m_beats) && bol->m_beats >= 0.0f))
            throw ArchiveError("bol duration out of range");
        totalTicks += std::trunc(static_cast<double>(bol->m_beats * static_cast<float>(kTicksPerBeat)));
        if (totalTicks > std::numeric_limits<std::int32_t>::max())
            throw ArchiveError("taal too long");
        if (!IsUsableLevel(bol->m_soundA.m_level) || !IsUsableLevel(bol->m_soundB.m_level))
            throw ArchiveError("stroke level out of range");
    }
}

} // namespace

CTaal::CTaal(const CTaal& other)
    : CObject(other), m_beats(other.m_beats), m_unused(other.m_unused), m_name(other.m_name)
{
    m_bols.reserve(other.m_bols.size());
    for (const auto& bol : other.m_bols)
        m_bols.push_back(std::make_unique<CBol2>(*bol));
}

CTaal& CTaal::operator=(const CTaal& other)
{
    if (this != &other) {
        CTaal copy(other);
        m_beats = copy.m_beats;
        m_unused = copy.m_unused;
        m_name = std::move(copy.m_name);
        m_bols = std::move(copy.m_bols);
    }
    return *this;
}

float CTaal::GetLoudestLevel() const
{
    float loudest = std::numeric_limits<float>::min();
    for (const auto& bol : m_bols)
        loudest = std::max({loudest, bol->m_soundA.m_level, bol->m_soundB.m_level});
    return loudest;
}

void CTaal::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        return;
    std::string name = ar.ReadString();
    std::int32_t unused = 0;
    float beats = 0.0f;
    ar >> unused >> beats;
    BolList bols;
    const std::size_t count = ar.ReadCount(kMinTaggedBolBytes);
    bols.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        bols.push_back(ar.ReadObject<CBol2>());
    CheckConvertible(beats, bols);
    m_name = std::move(name);
    m_unused = unused;
    m_beats = beats;
    m_bols = std::move(bols);
}
