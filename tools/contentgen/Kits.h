#pragma once
// The two percussion sound kits of the taal files: the first plays the tabla, the second the
// pakhawaj. Each kit has its own range of stroke identifiers and its own "no stroke" identifier.

#include "interfaces/framework/SharedTypes.h"
#include "tools/contentgen/SourceText.h"

#include <cstdint>
#include <string>

struct Kit {
    const char* name;          // as the sources write it
    BYTE number;               // the kit number a stroke stores
    std::int32_t silentId;     // the identifier of "no stroke here"
    std::int32_t firstId;      // the identifiers of real strokes
    std::int32_t lastId;
};

inline constexpr Kit kTablaKit{"tabla", 0, 0, 1, 29};
inline constexpr Kit kPakhawajKit{"pakhawaj", 1, 1000, 1001, 1017};

// The kit a source names; throws SourceError (naming `line`) for any other word.
const Kit& FindKit(const SourceLine& line, const std::string& name);
