#pragma once
// One percussion stroke of a taal bol, as the rhythm product's taal files store it.

#include "interfaces/framework/Archive.h"
#include "interfaces/framework/SharedTypes.h"

#include <cstdint>
#include <string>

class CSound : public CObject {
    VL_DECLARE_SERIAL(CSound)

public:
    // Reads the stroke. Taal files are never written, so storing writes nothing.
    void Serialize(CArchive& ar) override;

    // The bol sounds no stroke in this slot.
    bool IsSilent() const { return m_soundId == 0 || m_soundId == 1000; }

    float m_level = 0.0f;       // loudness in decibels
    std::int32_t m_soundId = 31; // stroke identifier; 0 and 1000 mean no stroke
    BYTE m_kit = 20;            // sound kit: 0 first, 1 second
    std::string m_name;         // stroke name, shown as the note's name
};
