#pragma once
// Writes taal files, the rhythm product's format that the suite itself only reads: the file header
// with version 3, then the taal record with its bols as an object list of class "CBol2", each bol
// holding its two strokes as plain records.

#include "scorekit/taal/Taal.h"

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> WriteTaalFile(const CTaal& taal);
