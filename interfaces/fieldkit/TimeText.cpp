/*
 * Formats tick counts as text and parses such text back. Both directions take their unit sizes
 * from UnitsOf, so they divide and multiply by the same corrected values. The sign is handled
 * apart from the fields, which are computed on the magnitude in 64 bits.
 */
#include "TimeText.h"

#include "interfaces/fieldkit/AsciiText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

struct Units {
    std::int64_t measure;
    std::int64_t beat;
};

Units UnitsOf(int ticksPerMeasure, int ticksPerBeat)
{
    // A beat of at least 1 keeps the divisions below from dividing by zero, and a measure of at
    // least one beat keeps beatsPerMeasure at 1 or more.
    const std::int64_t beat = std::max(ticksPerBeat, 1);
    return {std::max<std::int64_t>(ticksPerMeasure, beat), beat};
}

// A field of 1 to 10 decimal digits, which always fits the 64-bit arithmetic below.
std::optional<std::int64_t> Field(std::string_view digits)
{
    // Checking each character also refuses a minus sign inside a field, which from_chars would
    // accept.
    if (digits.empty() || digits.size() > 10 ||
        !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

} // namespace

std::string Time2Str(int ticks, int ticksPerMeasure, int ticksPerBeat, int countFrom)
{
    const Units units = UnitsOf(ticksPerMeasure, ticksPerBeat);
    // Widened before it is negated, because the magnitude of the lowest int does not fit an int.
    const std::int64_t magnitude = ticks < 0 ? -std::int64_t{ticks} : ticks;
    const std::int64_t measures = magnitude / units.measure + countFrom;
    // With 1920 ticks per measure, 480 per beat and countFrom 1, tick 2500 leaves 580 after one
    // measure, hence "2:02:100".
    const std::int64_t beats = magnitude % units.measure / units.beat + countFrom;
    const std::int64_t rest = magnitude % units.measure % units.beat;
    char text[48];
    std::snprintf(text, sizeof text, "%s%lld:%02lld:%03lld", ticks < 0 ? "-" : "", static_cast<long long>(measures),
                  static_cast<long long>(beats), static_cast<long long>(rest));
    return text;
}

std::optional<int> Str2Time(std::string_view text, int ticksPerMeasure, int ticksPerBeat, int countFrom)
{
    text = TrimBlanks(text);
    const bool negative = text.starts_with('-');
    if (negative)
        text.remove_prefix(1);
    const std::size_t first = text.find(':');
    // Without a first colon npos is passed on, since npos + 1 would wrap to 0 and search from the
    // start.
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto measures = Field(text.substr(0, first));
    const auto beats = Field(text.substr(first + 1, second - first - 1));
    const auto ticks = Field(text.substr(second + 1)); // a third colon makes this field invalid
    if (!measures || !beats || !ticks)
        return std::nullopt;

    const Units units = UnitsOf(ticksPerMeasure, ticksPerBeat);
    const std::int64_t beatsPerMeasure = units.measure / units.beat;
    if (*measures < countFrom || *beats < countFrom || *beats - countFrom >= beatsPerMeasure ||
        *ticks >= units.beat)
        return std::nullopt;
    const std::int64_t magnitude = (*measures - countFrom) * units.measure + (*beats - countFrom) * units.beat + *ticks;
    if (magnitude > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(negative ? -magnitude : magnitude);
}
