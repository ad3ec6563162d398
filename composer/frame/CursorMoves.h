#pragma once
// Where the Go commands move the cursor. `t` is the cursor, `unit` a beat or a measure in ticks. The
// divisions are done in floating point and the products truncated to whole ticks.

#include <optional>
#include <vector>

int NearestBoundary(int t, int unit);
// The next boundary after t: the boundary at or above t, or one unit further when t is on it.
int NextBoundary(int t, int unit);
// The previous boundary before t: the boundary at or below t, or one unit earlier when t is on it.
int PreviousBoundary(int t, int unit);

// The first marker after t, or nothing. `markers` is sorted ascending.
std::optional<int> NextMarker(const std::vector<int>& markers, int t);
// The last marker before t, or nothing.
std::optional<int> PreviousMarker(const std::vector<int>& markers, int t);
