/*
 * Reads one bol from a taal file, taking m_soundB before m_soundA.
 */
#include "scorekit/taal/Bol2.h"

VL_IMPLEMENT_SERIAL(CBol2)

void CBol2::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        return;
    m_name = ar.ReadString();
    ar >> m_unused2 >> m_beats >> m_unused1;
    m_soundB.Serialize(ar);
    m_soundA.Serialize(ar);
}
