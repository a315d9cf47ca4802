#pragma once
// The look the on-screen controls share: their round shapes and rims.
#include <cmath>
#include <vector>

#include "platform/Math.h"

namespace sq::controls {

inline constexpr int kCircleSegments = 48;
inline constexpr float kRimWidth = 3.0f;  // reference pixels

// The kCircleSegments points of a circle, into a buffer kept by the caller
// (the controls redraw every frame without allocating).
inline void CircleRing(std::vector<Vec2>& out, Vec2 centre, float radius) {
    out.resize(kCircleSegments);
    for (int i = 0; i < kCircleSegments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(kCircleSegments);
        out[static_cast<size_t>(i)] = centre + Vec2{std::cos(a), std::sin(a)} * radius;
    }
}

}  // namespace sq::controls
