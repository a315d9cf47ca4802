#pragma once
// Ear-clipping triangulation of a simple polygon (x and y only). Either
// winding gives triangles of one winding (counter-clockwise in y-up space).
#include <span>
#include <vector>

#include "platform/Math.h"

namespace sq {

class Triangulator {
public:
    Triangulator() = default;
    explicit Triangulator(std::span<const Vec3> points) { ResetPoints(points); }

    void ResetPoints(std::span<const Vec3> points) { m_points.assign(points.begin(), points.end()); }
    // Indices into the polygon, three per triangle. A polygon that is not
    // simple stops early and yields the triangles found so far; fewer than
    // three points yield none.
    std::vector<int> Triangulate() const;
    // The same into a caller's buffers (cleared first), for code that
    // triangulates every frame without allocating.
    void Triangulate(std::vector<int>& indices, std::vector<int>& work) const;

private:
    float Area() const;
    bool Snip(int u, int v, int w, int n, const std::vector<int>& V) const;
    static bool InsideTriangle(Vec2 A, Vec2 B, Vec2 C, Vec2 P);

    std::vector<Vec3> m_points;
};

}  // namespace sq
