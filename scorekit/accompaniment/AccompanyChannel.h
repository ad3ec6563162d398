#pragma once
// The stored settings of one accompaniment channel: its role, instrument, tempo, volume and the
// composition file it plays.

#include "interfaces/framework/Archive.h"
#include "interfaces/framework/SharedTypes.h"

#include <cstdint>
#include <string>

class CAccompanyChannel : public CObject {
    VL_DECLARE_SERIAL(CAccompanyChannel)

public:
    static constexpr double kMaxTempo = 1000.0;

    // The channel a file's class tag creates; the stored values then replace kind and instrument.
    CAccompanyChannel() : CAccompanyChannel(kModeTanpura, 11) {}
    CAccompanyChannel(std::int16_t kind, instrumentID instrument) : m_kind(kind), m_instrument(instrument) {}

    // Writes or reads the stored form. Loading raises ArchiveError for a kind other than the three
    // track modes, flags other than 0 and 1, a volume above 127 and a tempo that is not a number of
    // 0..1000 beats per minute; the channel then keeps the values it had.
    void Serialize(CArchive& ar) override;

    bool HasFile() const { return !m_filePath.empty(); }

    std::int16_t m_kind;          // a track mode: the channel's role
    std::uint8_t m_enabled = 1;   // takes part in playback
    std::uint8_t m_volume = 127;  // 0..127
    instrumentID m_instrument;    // stored only; the player neither shows nor changes it
    double m_tempo = 120.0;       // the channel's own tempo, used while it is a tanpura channel
    std::string m_filePath;       // the composition played; empty for none
    std::int32_t m_useSelectedFile = 0; // 1 when the user picked the file directly
};
