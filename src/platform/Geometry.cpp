/*
 * Answers ray, containment and overlap questions about circles, closed polygons and open chains in
 * world space. AnyEdge turns a polygon or chain into a run of edges, and per-segment routines
 * decide each edge for the whole-shape queries. BoundaryEpsilon widens comparisons at a boundary,
 * so that touching counts. FinishShape must run again after a shape's points, centre or radius
 * change, because bounds and valid are computed there; the queries take a ShapeView, which carries
 * neither.
 */
#include "platform/Geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace sq::geom {
namespace {

float MaxAbs(Vec2 v) { return std::max(std::fabs(v.x), std::fabs(v.y)); }

// Calls fn(a, b) for every edge of a polygon (closing edge included) or every
// segment of a chain (a single point becomes the segment (p, p)). Stops and
// returns true as soon as fn does.
template <class Fn>
bool AnyEdge(const ShapeView& shape, Fn&& fn) {
    std::span<const Vec2> pts = shape.points;
    size_t n = pts.size();
    if (n == 0) return false;
    if (shape.kind == ShapeKind::Polygon) {
        for (size_t i = 0, j = n - 1; i < n; j = i++)
            if (fn(pts[j], pts[i])) return true;
        return false;
    }
    if (n == 1) return fn(pts[0], pts[0]);
    for (size_t i = 0; i + 1 < n; ++i)
        if (fn(pts[i], pts[i + 1])) return true;
    return false;
}

// Ray against one segment. Collinear rays (sliding along the segment's line)
// only count for chains: on a polygon the neighbouring edge reports the same
// point with a real normal.
bool RaySegmentImpl(Vec2 origin, Vec2 dir, float maxT, Vec2 a, Vec2 b, bool allowCollinear, float& t, Vec2& normal) {
    Vec2 e = b - a;
    Vec2 w = a - origin;
    float eps = BoundaryEpsilon(std::max(MaxAbs(origin), MaxAbs(a)));
    float eLen = e.Length();
    float denom = Vec2::Cross(dir, e);
    // As dir is unit length, denom is eLen times the sine of the angle between ray and edge, so
    // this limit depends on the angle alone. A segment no longer than eps is treated as a point
    // and never reaches the divisions below.
    if (std::fabs(denom) <= 1e-7f * eLen || eLen <= eps) {
        if (!allowCollinear && eLen > eps) return false;
        // Parallel or degenerate: only a hit when the segment lies on the ray's line.
        if (std::fabs(Vec2::Cross(w, dir)) > eps) return false;
        float t0 = Vec2::Dot(w, dir);
        float t1 = Vec2::Dot(b - origin, dir);
        float lo = std::min(t0, t1), hi = std::max(t0, t1);
        if (hi < -eps || lo > maxT) return false;
        t = std::max(0.0f, lo);
        normal = -dir;
        return true;
    }
    // Solves origin + dir * t = a + e * s by crossing both sides with dir, then with e. From (0,0)
    // towards (1,0), the edge (3,-1) to (3,3) has denom 4, giving s = 1/4 and t = 12/4 = 3.
    float s = Vec2::Cross(w, dir) / denom;
    const float sEps = 1e-6f;
    // The slack keeps a ray through a corner shared by two edges from slipping between them
    // through rounding.
    if (s < -sEps || s > 1 + sEps) return false;
    float tHit = Vec2::Cross(w, e) / denom;
    if (tHit < -eps || tHit > maxT) return false;
    t = std::max(0.0f, tHit);
    normal = Vec2::Perpendicular(e) / eLen;
    if (Vec2::Dot(normal, dir) > 0) normal = -normal;
    return true;
}

// Segments that do not cross are closest at an endpoint of one of them, so four endpoint distances
// are enough. Crossing ones can fail this test, which is why SegmentsIntersect looks for a
// crossing first.
bool SegmentsNear(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float eps) {
    float e2 = eps * eps;
    return DistanceSqToSegment(c, a, b) <= e2 || DistanceSqToSegment(d, a, b) <= e2 ||
           DistanceSqToSegment(a, c, d) <= e2 || DistanceSqToSegment(b, c, d) <= e2;
}

bool CircleOverlaps(Vec2 center, float radius, const ShapeView& other) {
    switch (other.kind) {
        case ShapeKind::Circle: {
            float r = radius + other.radius;
            float eps = BoundaryEpsilon(std::max(MaxAbs(center), MaxAbs(other.center)));
            return (center - other.center).SqrLength() <= (r + eps) * (r + eps);
        }
        case ShapeKind::Polygon:
            // A centre deep inside can be farther than radius from every edge, so containment is
            // asked before the edge distances.
            if (PointInPolygon(other.points, center)) return true;
            [[fallthrough]];
        case ShapeKind::Chain: {
            float eps = BoundaryEpsilon(MaxAbs(center));
            float r2 = (radius + eps) * (radius + eps);
            return AnyEdge(other, [&](Vec2 a, Vec2 b) { return DistanceSqToSegment(center, a, b) <= r2; });
        }
    }
    return false;
}

}  // namespace

// The floor of 1 keeps the tolerance above zero near the origin. At magnitude 1000 it is about
// 0.00048.
float BoundaryEpsilon(float magnitude) { return 4.0f * FLT_EPSILON * std::max(1.0f, magnitude); }

void FinishShape(WorldShape& shape) {
    // Stays false on every early return, and bounds may then still hold values from an earlier
    // build, so read them only when valid is true.
    shape.valid = false;
    if (shape.kind == ShapeKind::Circle) {
        if (!IsFinite(shape.center) || !std::isfinite(shape.radius) || shape.radius < 0) return;
        Vec2 r{shape.radius, shape.radius};
        shape.bounds = {shape.center - r, shape.center + r};
        shape.valid = IsFinite(shape.bounds.min) && IsFinite(shape.bounds.max);
        return;
    }
    if (shape.points.empty()) return;
    Bounds b{shape.points[0], shape.points[0]};
    for (Vec2 p : shape.points) {
        if (!IsFinite(p)) return;
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    shape.bounds = b;
    shape.valid = true;
}

float DistanceSqToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 e = b - a;
    float len2 = e.SqrLength();
    // For p (5,3) and the segment (0,0) to (4,0), s = 20/16 is clamped to 1 and the result is 1 +
    // 9 = 10. A zero-length segment would divide 0 by 0, so it measures to a.
    float s = len2 > 0 ? Clamp01(Vec2::Dot(p - a, e) / len2) : 0.0f;
    return (p - (a + e * s)).SqrLength();
}

bool SegmentsIntersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float eps = BoundaryEpsilon(std::max(MaxAbs(a), MaxAbs(c)));
    // Cheap rejection first: most edge pairs of two shapes are far apart.
    if (std::max(a.x, b.x) + eps < std::min(c.x, d.x) || std::max(c.x, d.x) + eps < std::min(a.x, b.x) ||
        std::max(a.y, b.y) + eps < std::min(c.y, d.y) || std::max(c.y, d.y) + eps < std::min(a.y, b.y))
        return false;
    float o1 = Vec2::Cross(b - a, c - a);
    float o2 = Vec2::Cross(b - a, d - a);
    float o3 = Vec2::Cross(d - c, a - c);
    float o4 = Vec2::Cross(d - c, b - c);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
    // Touching or collinear overlap: then an endpoint lies on the other segment.
    return SegmentsNear(a, b, c, d, eps);
}

bool PointInPolygon(std::span<const Vec2> polygon, Vec2 p) {
    size_t n = polygon.size();
    if (n == 0) return false;
    float eps = BoundaryEpsilon(std::max(MaxAbs(p), MaxAbs(polygon[0])));
    float eps2 = eps * eps;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = polygon[j], b = polygon[i];
        if (DistanceSqToSegment(p, a, b) <= eps2) return true;
        // True only when the ends lie on different sides of p.y, an end at exactly p.y counting as
        // below. An outline passing through p.y at a corner is thus counted once, and horizontal
        // edges never reach the division.
        if ((a.y > p.y) != (b.y > p.y)) {
            float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

bool RaySegment(Vec2 origin, Vec2 dir, float maxT, Vec2 a, Vec2 b, float& t, Vec2& normal) {
    return RaySegmentImpl(origin, dir, maxT, a, b, true, t, normal);
}

bool RayCircle(Vec2 origin, Vec2 dir, float maxT, Vec2 center, float radius, float& t, Vec2& normal) {
    Vec2 m = origin - center;
    float eps = BoundaryEpsilon(std::max(MaxAbs(origin), MaxAbs(center)));
    if (m.SqrLength() <= (radius + eps) * (radius + eps)) {
        t = 0;
        normal = -dir;
        return true;
    }
    // With dir of unit length the hit solves t*t + 2*b*t + c = 0, and the smaller root is the
    // entry point. From (-5,0) towards (1,0) at a circle of radius 2 around (0,0): c = 21, b = -5,
    // disc = 4, tHit = 5 - 2 = 3.
    float c = m.SqrLength() - radius * radius;
    float b = Vec2::Dot(m, dir);
    if (b > 0) return false;  // outside and pointing away
    float disc = b * b - c;
    if (disc < 0) return false;
    float tHit = -b - std::sqrt(disc);
    if (tHit > maxT) return false;
    t = std::max(0.0f, tHit);
    Vec2 n = (origin + dir * t - center).Normalized();
    normal = n.SqrLength() > 0 ? n : -dir;
    return true;
}

bool RayShape(const ShapeView& shape, Vec2 origin, Vec2 dir, float maxT, float& t, Vec2& normal) {
    if (shape.kind == ShapeKind::Circle) return RayCircle(origin, dir, maxT, shape.center, shape.radius, t, normal);
    if (shape.kind == ShapeKind::Polygon && PointInPolygon(shape.points, origin)) {
        t = 0;
        normal = -dir;
        return true;
    }
    bool collinear = shape.kind == ShapeKind::Chain;
    bool found = false;
    // Also the reach for the remaining edges, so it shrinks with each nearer hit. The first hit
    // may lie at exactly maxT; later ones must be strictly nearer, so on a tie the first edge
    // keeps its normal.
    float best = maxT;
    AnyEdge(shape, [&](Vec2 a, Vec2 b) {
        float tEdge;
        Vec2 nEdge;
        if (RaySegmentImpl(origin, dir, best, a, b, collinear, tEdge, nEdge) && (!found || tEdge < best)) {
            found = true;
            best = tEdge;
            normal = nEdge;
        }
        return false;
    });
    if (found) t = best;
    return found;
}

bool PointInShape(const ShapeView& shape, Vec2 p) {
    switch (shape.kind) {
        case ShapeKind::Circle: return CircleOverlaps(p, 0, shape);
        case ShapeKind::Polygon: return PointInPolygon(shape.points, p);
        case ShapeKind::Chain: {
            float eps = BoundaryEpsilon(MaxAbs(p));
            return AnyEdge(shape, [&](Vec2 a, Vec2 b) { return DistanceSqToSegment(p, a, b) <= eps * eps; });
        }
    }
    return false;
}

bool ShapesOverlap(const ShapeView& first, const ShapeView& second) {
    // Order by kind so that each pair has one code path (keeps it symmetric).
    const ShapeView& a = first.kind <= second.kind ? first : second;
    const ShapeView& b = first.kind <= second.kind ? second : first;
    if (a.kind == ShapeKind::Circle) return CircleOverlaps(a.center, a.radius, b);
    if (a.points.empty() || b.points.empty()) return false;
    bool crossing = AnyEdge(a, [&](Vec2 p, Vec2 q) {
        return AnyEdge(b, [&](Vec2 r, Vec2 s) { return SegmentsIntersect(p, q, r, s); });
    });
    if (crossing) return true;
    // No edges cross: one shape may still lie wholly inside a polygon.
    if (b.kind == ShapeKind::Polygon && PointInPolygon(b.points, a.points[0])) return true;
    // One point is enough: without a crossing, the rest of the shape lies on the same side.
    if (a.kind == ShapeKind::Polygon && PointInPolygon(a.points, b.points[0])) return true;
    return false;
}

void BoxCorners(Vec2 center, Vec2 size, float angleDegrees, Vec2 out[4]) {
    // One negative size would mirror the box and reverse the corner order. At angle 0, size (4,2)
    // around (0,0) gives (-2,-1), (2,-1), (2,1), (-2,1).
    Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    float r = angleDegrees * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    Vec2 ax{c * h.x, s * h.x};
    Vec2 ay{-s * h.y, c * h.y};
    out[0] = center - ax - ay;
    out[1] = center + ax - ay;
    out[2] = center + ax + ay;
    out[3] = center - ax + ay;
}

}  // namespace sq::geom
