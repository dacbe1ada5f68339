#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// The game's arithmetic: rounding goes to the nearest whole number with
// halves to the even neighbour (12.5 -> 12, 37.5 -> 38).
namespace arith {

inline double RoundHalfEven(double v) {
    double r = std::round(v); // halves away from zero
    if (std::fabs(v - std::trunc(v)) == 0.5)
        r = 2.0 * std::round(v / 2.0);
    return r;
}

// Rounds and clamps into the 16-bit signed range; NaN becomes 0.
inline std::int16_t RoundToInt16(double v) {
    if (std::isnan(v))
        return 0;
    const double r = RoundHalfEven(v);
    if (r <= std::numeric_limits<std::int16_t>::min())
        return std::numeric_limits<std::int16_t>::min();
    if (r >= std::numeric_limits<std::int16_t>::max())
        return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(r);
}

} // namespace arith
