/*
 * Finds the beat, measure or marker a cursor should move to, by rounding the quotient of cursor
 * and unit or by binary search in the sorted markers; a unit must not be 0.
 */
#include "CursorMoves.h"

#include <algorithm>
#include <cmath>

namespace {

int Truncated(double ticks) { return static_cast<int>(ticks); }

} // namespace

int NearestBoundary(int t, int unit)
{
    // Halfway goes up: with unit 768, t 1152 gives floor(1.5 + 0.5) * 768 = 1536.
    return Truncated(std::floor(static_cast<double>(t) / unit + 0.5) * unit);
}

int NextBoundary(int t, int unit)
{
    // On a boundary the rounding returns t itself: 768 stays 768 and needs the extra unit to reach
    // 1536.
    const int boundary = Truncated(std::ceil(static_cast<double>(t) / unit) * unit);
    return boundary == t ? boundary + unit : boundary;
}

int PreviousBoundary(int t, int unit)
{
    // From 0 the result is -unit; keeping the cursor in range is up to the caller.
    const int boundary = Truncated(std::floor(static_cast<double>(t) / unit) * unit);
    return boundary == t ? boundary - unit : boundary;
}

std::optional<int> NextMarker(const std::vector<int>& markers, int t)
{
    // upper_bound skips markers equal to t, so the cursor does not stick on the one it stands at.
    const auto it = std::upper_bound(markers.begin(), markers.end(), t);
    if (it == markers.end())
        return std::nullopt;
    return *it;
}

std::optional<int> PreviousMarker(const std::vector<int>& markers, int t)
{
    // lower_bound finds the first marker at or after t, so the one before it is strictly earlier.
    const auto it = std::lower_bound(markers.begin(), markers.end(), t);
    if (it == markers.begin())
        return std::nullopt;
    return *std::prev(it);
}
