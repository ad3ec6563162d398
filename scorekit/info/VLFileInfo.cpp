/*
 * Supplies the defaults of a composition's information record and its binary form. Serialize
 * handles both directions, and its two branches must list the same fields in the same order and
 * width, or every later field is misread. Range checks run only on loading, after the last field
 * has been read; storing writes the values as they are.
 */
#include "scorekit/info/VLFileInfo.h"

#include "interfaces/framework/StringTable.h"

#include <ctime>

VL_IMPLEMENT_SERIAL(CVLFileInfo)

namespace {

constexpr int kDefaultTaalNameString = 42097;

// Also false for NaN, which no comparison lets through otherwise.
bool IsValidTempo(float tempo) { return tempo >= 0.0f && tempo <= CVLFileInfo::kMaxTempo; }

} // namespace

CVLFileInfo::CVLFileInfo() : m_copyright(DefaultCopyright()), m_taalName(LoadString(kDefaultTaalNameString)) {}

std::string CVLFileInfo::CopyrightForYear(int year) { return "Copyright \u00A9" + std::to_string(year); }

std::string CVLFileInfo::DefaultCopyright()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 125 gives 2025.
    return CopyrightForYear(local.tm_year + 1900);
}

void CVLFileInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_numTracks << m_tempo << m_ticksPerBeat;
        ar.WriteString(m_title);
        ar.WriteString(m_author);
        ar.WriteString(m_company);
        ar.WriteString(m_copyright);
        ar.WriteString(m_comments);
        // The key is a 32-bit value in memory but one byte in the file, so only 0 to 255 survives
        // saving and loading.
        ar << m_loopStart << m_loopEnd << static_cast<std::uint8_t>(m_key) << m_beatsPerCycle;
        ar.WriteString(m_taalName);
        ar << m_tanpuraTempo;
        ar.WriteBytes(m_reserved.data(), kStoredReservedSize);
        return;
    }
    ar >> m_numTracks >> m_tempo >> m_ticksPerBeat;
    m_title = ar.ReadString();
    m_author = ar.ReadString();
    m_company = ar.ReadString();
    m_copyright = ar.ReadString();
    m_comments = ar.ReadString();
    std::uint8_t key = 0;
    ar >> m_loopStart >> m_loopEnd >> key >> m_beatsPerCycle;
    m_key = key;
    m_taalName = ar.ReadString();
    ar >> m_tanpuraTempo;
    // The last four bytes of m_reserved keep their earlier values, as loading fills only the first
    // 124.
    ar.ReadBytes(m_reserved.data(), kStoredReservedSize);

    if (m_numTracks < 0 || m_numTracks > kMaxTracks)
        throw ArchiveError("track count out of range");
    if (!IsValidTempo(m_tempo) || !IsValidTempo(m_tanpuraTempo))
        throw ArchiveError("tempo out of range");
    if (m_beatsPerCycle < 0 || m_beatsPerCycle > kMaxBeatsPerCycle)
        throw ArchiveError("beats per cycle out of range");
}
