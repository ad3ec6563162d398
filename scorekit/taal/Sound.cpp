/*
 * Reads one stroke's name, identifier, kit and level from an archive.
 */
#include "scorekit/taal/Sound.h"

VL_IMPLEMENT_SERIAL(CSound)

void CSound::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        return;
    m_name = ar.ReadString();
    ar >> m_soundId >> m_kit >> m_level;
}
