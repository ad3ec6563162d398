#pragma once
// Which stroke identifier sounds each named stroke of a kit (strokes.txt): the sources name strokes
// the way players do ("Na", "Ge") and this table turns the names into the identifiers taal files
// store.

#include "tools/contentgen/Kits.h"
#include "tools/contentgen/SourceText.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

class StrokeTable {
public:
    // Lines "kit stroke identifier". Throws SourceError for an unknown kit, an identifier outside the
    // kit's strokes and a stroke named twice.
    static StrokeTable Load(const std::filesystem::path& path);

    // The identifier of `stroke` in `kit`; throws SourceError naming `line` when the kit lacks it.
    std::int32_t Find(const Kit& kit, const std::string& stroke, const SourceLine& line) const;

private:
    std::map<std::pair<BYTE, std::string>, std::int32_t> m_ids;
};
