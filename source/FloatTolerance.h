#pragma once

#include <cmath>
#include <limits>

// Two floats count as the same value when they differ by no more than the
// smallest normal float, or by no more than one float epsilon relative to the
// larger magnitude. Infinities and NaN only ever match exactly.
inline bool equalWithinTolerance (float x, float y) noexcept
{
    if (! std::isfinite (x) || ! std::isfinite (y))
        return x == y;

    const auto difference = std::abs (x - y);

    return difference <= std::numeric_limits<float>::min()
        || difference <= std::numeric_limits<float>::epsilon() * std::max (std::abs (x), std::abs (y));
}
