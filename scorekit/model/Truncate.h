#pragma once
// Conversions toward zero that stay defined for every input: values outside the 32-bit range saturate
// and NaN gives 0. Stored files can carry any float or integer, so the model never converts blindly.

#include <cmath>
#include <cstdint>
#include <limits>

inline std::int32_t TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

inline std::int32_t SaturateToInt(std::int64_t value)
{
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

template <typename T>
T ClampTo(std::int64_t value, T low, T high)
{
    return static_cast<T>(value < low ? low : value > high ? high : value);
}
