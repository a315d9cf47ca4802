#pragma once
// Small numeric helpers of the terrain code.
#include <cmath>

namespace sq::terrain {

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4), as grid sizes are counted.
inline int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// Rises from 0 to length and falls back over 2 x length.
inline float PingPong(float t, float length) {
    if (length <= 0) return 0;
    const float m = std::fmod(std::fabs(t), 2 * length);
    return m <= length ? m : 2 * length - m;
}

}  // namespace sq::terrain
