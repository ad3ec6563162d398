#include "PartColors.h"

// Eight hues spaced round the colour wheel. Green is left out: the default part is drawn in the
// program's own green settings and other parts should not look like it.
const std::array<PartColorPair, 8> colors{{
    {{30, 90, 170}, {190, 215, 245}},  // blue
    {{160, 70, 0}, {255, 215, 170}},   // orange
    {{110, 92, 0}, {240, 230, 160}},   // ochre
    {{175, 30, 40}, {250, 200, 200}},  // red
    {{105, 60, 160}, {220, 205, 240}}, // violet
    {{115, 75, 40}, {230, 212, 192}},  // brown
    {{165, 35, 125}, {245, 200, 230}}, // magenta
    {{0, 100, 115}, {180, 230, 235}},  // teal
}};
