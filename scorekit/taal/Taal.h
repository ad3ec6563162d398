#pragma once
// A taal, the rhythm cycle of a composition: its bols in playing order, as read from a taal file of
// the rhythm product. The suite reads taal files and never writes them. The percussion track of a
// taal is made by CTrack(const CTaal&, BYTE), one CTimedMusPart(const CBol2&, ...) per sounding bol
// (defined in TaalTrack.cpp).

#include "interfaces/framework/Archive.h"
#include "scorekit/taal/Bol2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTaal : public CObject {
    VL_DECLARE_SERIAL(CTaal)

public:
    using BolList = std::vector<std::unique_ptr<CBol2>>;

    CTaal() = default;
    explicit CTaal(std::string name) : m_name(std::move(name)) {}
    // Deep copies of every bol.
    CTaal(const CTaal& other);
    // Replaces the target's bols by copies of the source's.
    CTaal& operator=(const CTaal& other);
    ~CTaal() override = default;

    // Reads the taal and checks that it can become a track (see TaalTrack.h); a taal that cannot
    // raises ArchiveError and leaves this object unchanged. Storing writes nothing.
    void Serialize(CArchive& ar) override;

    void DeleteAllBols() { m_bols.clear(); }
    // The largest level of all strokes, never below the smallest positive normal float; the
    // reference against which stroke velocities are computed.
    float GetLoudestLevel() const;

    float m_beats = 0.0f;       // beats in one cycle
    std::int32_t m_unused = 0;  // read from the file, not used
    std::string m_name = "New Taal";
    BolList m_bols;
};
