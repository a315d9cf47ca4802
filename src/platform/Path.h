#pragma once
// A route through points for things that travel: straight from point to
// point, or a smooth curve through every point. Read by distance along it,
// so a traveller keeps an even speed however the points are spaced.
#include <vector>

#include "platform/Math.h"

namespace sq {

enum class PathShape { Straight, Curved };

class Path {
public:
    Path() = default;
    // Curved paths pass through every point (a Catmull-Rom spline). A path
    // of one point stays there; an empty one sits at the origin.
    Path(std::vector<Vec3> points, PathShape shape = PathShape::Straight);

    // The point at `t` of the way along (0 the first point, 1 the last; t
    // outside 0..1 is clamped, so overshooting eases stop at the ends).
    Vec3 At(float t) const;
    // Unit direction of travel at `t` (zero on a path with no length).
    Vec2 Direction(float t) const;
    float Length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
    const std::vector<Vec3>& Points() const { return points_; }

private:
    std::vector<Vec3> points_;
    // The route as a polyline (curves sampled) with the distance to each vertex.
    std::vector<Vec3> samples_;
    std::vector<float> cumulative_;
};

}  // namespace sq
