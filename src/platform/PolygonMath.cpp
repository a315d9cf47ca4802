/*
 * Computes an outline's signed area and finds the first reason an outline can't be used, returned
 * as text, with an empty string for none. PolygonProblem tests the point count, then finite
 * values, repeated neighbours, area and edge crossings, so the later tests can take finite points
 * for granted. The area and crossing tests work on doubles widened from the float input.
 */
#include "platform/PolygonMath.h"

#include <algorithm>
#include <cmath>

namespace sq {
namespace {

// Doubles: level coordinates reach thousands of units, and the orientation
// tests below square them.
struct P {
    double x, y;
};

double Orient(P a, P b, P c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Orientation with a tolerance scaled to the segment lengths, so points that
// are collinear up to float rounding count as collinear.
int OrientSign(P a, P b, P c) {
    double v = Orient(a, b, c);
    double scale = std::max({std::fabs(b.x - a.x) + std::fabs(b.y - a.y), std::fabs(c.x - a.x) + std::fabs(c.y - a.y), 1.0});
    // The cross product grows with the square of the lengths, so the tolerance does too. With a =
    // (0, 0), b = (1000, 0) and c = (500, 0.0000005), v is 0.0005 and eps 0.001, so c counts as
    // collinear.
    double eps = 1e-9 * scale * scale;
    return v > eps ? 1 : (v < -eps ? -1 : 0);
}

// Only a bounding box test, so it is meaningful just for a p already found collinear with a and b.
bool OnSegment(P a, P b, P p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

bool SegmentsTouch(P a, P b, P c, P d) {
    int o1 = OrientSign(a, b, c), o2 = OrientSign(a, b, d), o3 = OrientSign(c, d, a), o4 = OrientSign(c, d, b);
    // Each segment's ends lie strictly on opposite sides of the other. A zero sign fails this and
    // is left to the touching cases below.
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    if (o1 == 0 && OnSegment(a, b, c)) return true;
    if (o2 == 0 && OnSegment(a, b, d)) return true;
    if (o3 == 0 && OnSegment(c, d, a)) return true;
    if (o4 == 0 && OnSegment(c, d, b)) return true;
    return false;
}

std::string PointText(Vec2 p) {
    auto num = [](float v) {
        std::string s = std::to_string(v);
        // "1.500000" becomes "1.5"; "2.000000" becomes "2." and then loses its dot.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    return "(" + num(p.x) + ", " + num(p.y) + ")";
}

}  // namespace

float PolygonSignedArea(std::span<const Vec2> points) {
    double twice = 0;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = points[i], b = points[(i + 1) % n];
        // Twice the area by the shoelace sum: the unit square taken counter-clockwise adds up to
        // 2, giving 1.
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(twice * 0.5);
}

std::string PolygonProblem(std::span<const Vec2> points, bool closed) {
    const size_t n = points.size();
    const size_t minimum = closed ? 3 : 2;
    if (n < minimum)
        return (closed ? "a polygon needs at least 3 points, got " : "a line needs at least 2 points, got ") + std::to_string(n);
    for (size_t i = 0; i < n; ++i) {
        if (!IsFinite(points[i])) return "point " + std::to_string(i) + " is not a finite number";
    }
    const size_t edges = closed ? n : n - 1;
    for (size_t i = 0; i < edges; ++i) {
        size_t j = (i + 1) % n;
        if (points[i] == points[j])
            return "points " + std::to_string(i) + " and " + std::to_string(j) + " repeat " + PointText(points[i]);
    }
    if (!closed) return {};

    std::vector<P> p(n);
    for (size_t i = 0; i < n; ++i) p[i] = {points[i].x, points[i].y};
    double twice = 0;
    double extent = 1;
    for (size_t i = 0; i < n; ++i) {
        twice += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
        extent = std::max({extent, std::fabs(p[i].x - p[0].x), std::fabs(p[i].y - p[0].y)});
    }
    if (std::fabs(twice) <= 1e-9 * extent * extent) return "the polygon has zero area";

    for (size_t i = 0; i < n; ++i) {
        P a = p[i], b = p[(i + 1) % n];
        // Neighbouring edges share a point; they are only wrong when the
        // second folds back along the first.
        P c = p[(i + 2) % n];
        // (0, 0), (2, 0), (1, 0) has dot product -2 and is refused; a midpoint on a straight side
        // gives a positive one and passes.
        if (OrientSign(a, b, c) == 0 && ((b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y)) < 0)
            return "the outline folds back on itself at point " + std::to_string((i + 1) % n) + " " +
                   PointText(points[(i + 1) % n]);
        // Starting at i + 2 tests each pair once and leaves out neighbours.
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // edge n-1 ends where edge 0 starts
            if (SegmentsTouch(a, b, p[j], p[(j + 1) % n]))
                return "edges " + std::to_string(i) + " and " + std::to_string(j) + " cross (near " +
                       PointText(points[j]) + "): the polygon intersects itself";
        }
    }
    return {};
}

}  // namespace sq
