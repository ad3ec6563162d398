#include "StringTable.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Sorted by number.
constexpr std::pair<int, std::string_view> kStrings[] = {
    {42019, "Harmonium"},
    {42030, "Invalid Instrument"},
    {42037, "Cannot find note"},
    {42038, "%1 is not a valid Velora file"},
    {42039, "Percussion"},
    {42040, "Melody"},
    {42041, "Tanpura"},
    {42044, "%1 is not a valid note. Enter note and octave number. e.g. C#5, G10, F0."},
    {42049, "Invalid time format. Enter time in the format [-]<measures:beats:ticks>"},
    {42055, "Out of memory"},
    {42063, "%1 is not a valid Velora file"},
    {42068, "Cannot find music part"},
    {42071, "VL note 1"},
    {42072, "VL music part 1"},
    {42073, "VL track 1"},
    {42074, "Clipboard error"},
    {42075, "An error occurred while trying to save file %1"},
};

} // namespace

std::string_view LoadString(int id)
{
    const auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                     [](const auto& entry, int key) { return entry.first < key; });
    if (it == std::end(kStrings) || it->first != id)
        return {};
    return it->second;
}

std::string FormatString(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < args.size()) {
                out += *(args.begin() + index);
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string FormatMessage(int id, std::initializer_list<std::string_view> args)
{
    return FormatString(LoadString(id), args);
}
