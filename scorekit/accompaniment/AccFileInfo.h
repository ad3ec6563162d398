#pragma once
// The small information record at the head of an accompaniment file.

#include "interfaces/framework/Archive.h"

#include <cstdint>
#include <string>

class CAccFileInfo : public CObject {
    VL_DECLARE_SERIAL(CAccFileInfo)

public:
    void Serialize(CArchive& ar) override;

    std::int16_t m_version = 3;
    std::string m_docTitle = "Untitled";
};
