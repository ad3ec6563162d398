#pragma once
// The shapes of pitch-bend curves: how far along from the start value to the end value a curve is at
// `x` (0 at its start, 1 at its end). The same shapes as the bend events a note writes to a MIDI
// file, here as continuous functions.

#include "soundeng/EngineTypes.h"

#include <algorithm>
#include <cmath>

inline double CurveFraction(std::uint8_t shape, double x)
{
    if (x <= 0.0)
        return shape == kCurveInstant ? 1.0 : 0.0;
    if (x >= 1.0)
        return 1.0;
    switch (shape) {
    case kCurveInstant:
        return 1.0;
    case kCurveExponential:
        return std::pow(10.0, 2.0 * x - 2.0);
    case kCurveLogarithmic:
        return std::clamp(1.0 + std::log10(x) / 2.0, 0.0, 1.0);
    case kCurveSine:
        return std::sin(x * 1.5707963267948966);
    case kCurveLinear:
    default:
        return x;
    }
}
