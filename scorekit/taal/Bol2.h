#pragma once
// One bol of a taal: a spoken syllable lasting some beats and sounding up to two strokes at once.

#include "interfaces/framework/Archive.h"
#include "scorekit/taal/Sound.h"

#include <cstdint>
#include <string>

class CBol2 : public CObject {
    VL_DECLARE_SERIAL(CBol2)

public:
    // Reads the bol with its two strokes (plain records without class tags). Taal files are never
    // written, so storing writes nothing.
    void Serialize(CArchive& ar) override;

    // Duration in ticks: trunc(beats * 768).
    int GetTicks() const { return static_cast<int>(m_beats * static_cast<float>(kTicksPerBeat)); }

    std::int32_t m_unused1 = 0; // read from the file, not used
    float m_beats = 0.0f;
    CSound m_soundA;
    CSound m_soundB;            // its kit also selects the percussion instrument
    std::int32_t m_unused2 = 0; // read from the file, not used
    std::string m_name;         // becomes the music part's name
};
