/*
 * Stores a channel field by field, or loads it into a temporary that replaces this channel only
 * after all checks pass. The storing and loading orders must stay identical.
 */
#include "scorekit/accompaniment/AccompanyChannel.h"

VL_IMPLEMENT_SERIAL(CAccompanyChannel)

namespace {

bool IsFlag(std::int32_t value) { return value == 0 || value == 1; }

} // namespace

void CAccompanyChannel::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // This order is the file layout and differs from the member order in the class, so
        // rearranging members must not change it.
        ar << m_kind << m_instrument << m_tempo << m_volume << m_useSelectedFile;
        ar.WriteString(m_filePath);
        ar << m_enabled;
        return;
    }
    CAccompanyChannel read;
    ar >> read.m_kind >> read.m_instrument >> read.m_tempo >> read.m_volume >> read.m_useSelectedFile;
    read.m_filePath = ar.ReadString();
    ar >> read.m_enabled;
    if (read.m_kind < kModeMelody || read.m_kind > kModeTanpura)
        throw ArchiveError("channel kind out of range");
    if (!IsFlag(read.m_enabled) || !IsFlag(read.m_useSelectedFile))
        throw ArchiveError("channel flag out of range");
    // The volume is an unsigned byte, so this refuses 128 to 255 and needs no lower test.
    if (read.m_volume > 127)
        throw ArchiveError("channel volume out of range");
    // Also false for NaN.
    if (!(read.m_tempo >= 0.0 && read.m_tempo <= kMaxTempo))
        throw ArchiveError("channel tempo out of range");
    *this = read;
}
