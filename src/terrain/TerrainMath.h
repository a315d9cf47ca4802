#pragma once
// Small numeric helpers of the terrain code.
#include <climits>
#include <cmath>

namespace sq::terrain {

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4), as grid sizes are counted.
// Saturates at the ends of an int (NaN gives 0): casting a float beyond
// them (a huge platform, a point far off) is undefined behaviour.
inline int RoundHalfEven(float v) {
    const float r = std::nearbyint(v);
    if (std::isnan(r)) return 0;
    if (r < -2147483648.0f) return INT_MIN;
    if (r >= 2147483648.0f) return INT_MAX;
    return static_cast<int>(r);
}

// Rises from 0 to length and falls back over 2 x length.
inline float PingPong(float t, float length) {
    if (length <= 0) return 0;
    const float m = std::fmod(std::fabs(t), 2 * length);
    return m <= length ? m : 2 * length - m;
}

}  // namespace sq::terrain
