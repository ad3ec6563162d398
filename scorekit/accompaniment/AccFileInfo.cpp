/*
 * Exchanges version, then title; this order is the stored layout.
 */
#include "scorekit/accompaniment/AccFileInfo.h"

VL_IMPLEMENT_SERIAL(CAccFileInfo)

void CAccFileInfo::Serialize(CArchive& ar)
{
    ar.Exchange(m_version);
    ar.Exchange(m_docTitle);
}
