#pragma once
// The colours of music parts in the piano roll and the composer view: eight pairs, a part using the
// pair numbered (its identifier AND 7). Each pair is a deep and a pale shade of one hue, at least 4.5:1
// apart in contrast so that a part's name stays readable on its fill, and both sit well on the views'
// light background.

#include <array>
#include <cstdint>

struct PartColor {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

struct PartColorPair {
    PartColor first;  // deep: a selected note; a part block's name, or its fill when selected
    PartColor second; // pale: an unselected note; a part block's fill, or its name when selected
};

extern const std::array<PartColorPair, 8> colors;

// The pair of the part with identifier `partId`.
inline const PartColorPair& ColorsOfPart(int partId) { return colors[static_cast<unsigned>(partId) & 7u]; }
