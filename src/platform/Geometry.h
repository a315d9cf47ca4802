#pragma once
// Exact 2D geometry behind the physics queries: rays against segments and
// circles, point-in-polygon for any simple polygon (concave too), and
// overlap tests between circles, closed polygons and open polylines.
//
// Everything here works on world-space values and never allocates.
// Boundaries count as inside: a point on a polygon's edge is in it, shapes
// that only touch overlap.
#include <span>
#include <vector>

#include "platform/Math.h"

namespace sq::geom {

// An affine map local -> world: world = origin + ex * p.x + ey * p.y.
// Built from a transform's images of (0,0), (1,0), (0,1), so it carries
// position, rotation and (lossy) scale up the whole hierarchy.
struct Affine2 {
    Vec2 origin;
    Vec2 ex{1, 0};
    Vec2 ey{0, 1};
    Vec2 Apply(Vec2 p) const { return origin + ex * p.x + ey * p.y; }
};

enum class ShapeKind {
    Circle,   // center + radius
    Polygon,  // closed ring of 3+ points, any winding, concave allowed
    Chain,    // open polyline of 1+ points (1 point: a degenerate segment)
};

// A non-owning look at a world-space shape.
struct ShapeView {
    ShapeKind kind = ShapeKind::Chain;
    std::span<const Vec2> points;
    Vec2 center;
    float radius = 0;
};

// A world-space shape with its own storage (reused between rebuilds).
struct WorldShape {
    ShapeKind kind = ShapeKind::Chain;
    std::vector<Vec2> points;
    Vec2 center;
    float radius = 0;
    Bounds bounds;
    bool valid = false;  // false: empty or not finite; such a shape is never hit
    ShapeView View() const { return {kind, points, center, radius}; }
};

// Recomputes bounds and validity (call after filling kind/points/center/radius).
void FinishShape(WorldShape& shape);

// Tolerance for "on the boundary" at the magnitude of the given coordinates:
// a few float steps, so points computed on an edge still count as on it.
float BoundaryEpsilon(float magnitude);

float DistanceSqToSegment(Vec2 p, Vec2 a, Vec2 b);
// Closed segments; touching and collinear overlap count.
bool SegmentsIntersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d);
// Even-odd rule with the boundary counted as inside.
bool PointInPolygon(std::span<const Vec2> polygon, Vec2 p);

// `dir` is unit length, maxT >= 0. On a hit, t is the distance along the ray
// and normal is unit and faces against the ray.
bool RaySegment(Vec2 origin, Vec2 dir, float maxT, Vec2 a, Vec2 b, float& t, Vec2& normal);
bool RayCircle(Vec2 origin, Vec2 dir, float maxT, Vec2 center, float radius, float& t, Vec2& normal);
// Ray against a whole shape. An origin inside a circle or polygon hits at
// t = 0 with normal = -dir.
bool RayShape(const ShapeView& shape, Vec2 origin, Vec2 dir, float maxT, float& t, Vec2& normal);

bool PointInShape(const ShapeView& shape, Vec2 p);
// Symmetric: ShapesOverlap(a, b) == ShapesOverlap(b, a).
bool ShapesOverlap(const ShapeView& a, const ShapeView& b);

// The four corners of a box, counter-clockwise.
void BoxCorners(Vec2 center, Vec2 size, float angleDegrees, Vec2 out[4]);

}  // namespace sq::geom
