/*
 * Translates between mode numbers and display names through one table of string resources indexed
 * by mode, so the table's order must follow the mode values.
 */
#include "TrackModes.h"

#include "interfaces/framework/SharedTypes.h"
#include "interfaces/framework/StringTable.h"
#include "interfaces/fieldkit/AsciiText.h"

namespace {

// The string resources of the mode names, in mode order.
constexpr int kModeNameResources[] = {42040, 42039, 42041};

} // namespace

std::string Mode2Str(int mode)
{
    // Keeps the number inside the three-entry table indexed below.
    if (mode < kModeMelody || mode > kModeTanpura)
        return {};
    return std::string(LoadString(kModeNameResources[mode]));
}

int Str2Mode(const std::string& name)
{
    for (int mode = kModeMelody; mode <= kModeTanpura; ++mode)
        if (EqualsIgnoringAsciiCase(LoadString(kModeNameResources[mode]), name))
            return mode;
    return -1;
}
