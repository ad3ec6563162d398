#pragma once
// The facts about a whole composition: its texts, rhythm, tempos, key, resolution, loop points and
// track count. Serialized directly by its owner, never through an object list.

#include "interfaces/framework/Archive.h"

#include <array>
#include <cstdint>
#include <string>

class CVLFileInfo : public CObject {
    VL_DECLARE_SERIAL(CVLFileInfo)

public:
    static constexpr int kMaxTracks = 16;
    static constexpr float kMaxTempo = 1000.0f;
    static constexpr int kMaxBeatsPerCycle = 1000;
    static constexpr std::size_t kReservedSize = 128;
    // Only the first 124 reserved bytes are stored.
    static constexpr std::size_t kStoredReservedSize = 124;

    // Defaults; the copyright text carries the current local year.
    CVLFileInfo();

    // Writes or reads the record. Loading reads every value, then raises ArchiveError when the track
    // count, a tempo or the beats per cycle lies outside its range; the values read stay.
    void Serialize(CArchive& ar) override;

    // "Copyright ©<year>".
    static std::string CopyrightForYear(int year);
    // The copyright of a new composition: the current local year.
    static std::string DefaultCopyright();

    std::int32_t m_beatsPerCycle = 4;
    std::int32_t m_numTracks = 0;
    std::string m_title = "New composition";
    std::string m_author = "Your name";
    std::string m_company = "Your company name";
    std::string m_copyright;
    std::string m_comments;
    float m_tempo = 120.0f;
    float m_tanpuraTempo = 120.0f;
    std::int32_t m_ticksPerBeat = 768;
    std::int32_t m_loopStart = 0;
    std::int32_t m_loopEnd = 0; // 0: no loop end set
    std::int32_t m_key = 61;    // a MIDI note number, stored in one byte
    std::array<std::uint8_t, kReservedSize> m_reserved{};
    std::string m_taalName;
};
