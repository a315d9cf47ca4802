#pragma once
// Triangulation of a simple polygon (x and y only) for soft terrain and
// dressing meshes: the engine's ear clipping (MeshShapes::Triangulate), with
// triangles of one winding (counter-clockwise in y-up space) for either
// winding of the outline.
#include <span>
#include <vector>

#include "platform/Math.h"

namespace sq {

class Triangulator {
public:
    Triangulator() = default;
    explicit Triangulator(std::span<const Vec3> points) { ResetPoints(points); }

    void ResetPoints(std::span<const Vec3> points);
    // Indices into the polygon, three per triangle. A polygon that is not
    // simple stops early and yields the triangles found so far; fewer than
    // three points yield none.
    std::vector<int> Triangulate() const;
    // The same into a caller's buffers (cleared first), for code that
    // triangulates every frame without allocating.
    void Triangulate(std::vector<int>& indices, std::vector<int>& work) const;

private:
    std::vector<Vec2> m_points;
};

}  // namespace sq
