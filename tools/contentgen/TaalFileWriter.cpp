#include "tools/contentgen/TaalFileWriter.h"

#include "interfaces/preamble/VLFileHeader.h"
#include "scorekit/document/CompositionFile.h"

namespace {

void WriteSound(CArchive& ar, const CSound& sound)
{
    ar.WriteString(sound.m_name);
    ar << sound.m_soundId << sound.m_kit << sound.m_level;
}

// The suite's CBol2 only reads itself, so a bol is stored through this stand-in, which carries the
// class name and schema of a bol and writes the fields in the order the reader expects them.
class StoredBol final : public CObject {
public:
    explicit StoredBol(const CBol2& bol) : m_bol(bol) {}

    const CRuntimeClass* GetRuntimeClass() const override
    {
        static const CRuntimeClass bolClass{"CBol2", 0, nullptr};
        return &bolClass;
    }
    void Serialize(CArchive& ar) override
    {
        ar.WriteString(m_bol.m_name);
        ar << m_bol.m_unused2 << m_bol.m_beats << m_bol.m_unused1;
        WriteSound(ar, m_bol.m_soundB);
        WriteSound(ar, m_bol.m_soundA);
    }

private:
    const CBol2& m_bol;
};

} // namespace

std::vector<std::uint8_t> WriteTaalFile(const CTaal& taal)
{
    std::vector<std::uint8_t> bytes;
    CArchive ar = CArchive::ForStoring(bytes);
    CVLFileHeader header(kTaalFileVersion);
    header.Serialize(ar);
    ar.WriteString(taal.m_name);
    ar << taal.m_unused << taal.m_beats;
    ar.WriteCount(taal.m_bols.size());
    for (const auto& bol : taal.m_bols) {
        StoredBol stored(*bol);
        ar.WriteObject(&stored);
    }
    return bytes;
}
