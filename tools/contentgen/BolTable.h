#pragma once
// How each bol is played (bols.txt): the stroke of each hand with its level, per kit, and the accents
// that shape a theka: how much louder or softer a bol sounds for where it falls in the cycle.
//
//   accent  sam  0               a bol on the sam, in decibels
//   tabla   Dha  Na 0  Ge -2     kit, bol, right-hand stroke and level, left-hand stroke and level
//   tabla   Ta   Na 0  -         "-" for a hand that does not play

#include "tools/contentgen/Kits.h"
#include "tools/contentgen/SourceText.h"
#include "tools/contentgen/StrokeTable.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

struct BolStroke {
    std::string name;
    std::int32_t id = 0;
    float level = 0; // decibels, relative to the bol's accent
};

struct BolStrokes {
    std::optional<BolStroke> right; // the treble drum (dayan, or the pakhawaj's right head)
    std::optional<BolStroke> left;  // the bass drum (bayan, or the pakhawaj's left head)
};

// Where a bol falls in the cycle, which decides its accent.
enum class BolPlace { kSam, kTali, kKhali, kBeat, kOffbeat };

class BolTable {
public:
    // Throws SourceError for malformed lines, strokes the stroke table lacks, a bol defined twice or
    // without any stroke, and a missing accent.
    static BolTable Load(const std::filesystem::path& path, const StrokeTable& strokes);

    // The strokes of `bol` in `kit`; throws SourceError naming `line` when the table lacks it.
    const BolStrokes& Find(const Kit& kit, const std::string& bol, const SourceLine& line) const;
    float Accent(BolPlace place) const { return m_accents.at(place); }

private:
    std::map<std::pair<BYTE, std::string>, BolStrokes> m_bols;
    std::map<BolPlace, float> m_accents;
};
