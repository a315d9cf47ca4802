/*
 * Turns shapes into triangles whose edge fades from one colour to another across a thin band. The
 * outline functions walk a rounded rectangle or circle into a loop of points, and AppendFill fans
 * such a loop around a centre and rings it with the fading band. Outlines replace what their
 * vector held, while fills add to the buffers, so several shapes can share one set.
 */
#include "platform/FeatheredFill.h"

#include <algorithm>
#include <cmath>

namespace sq::feather {
namespace {
// Curves get a point every few pixels of their length.
constexpr float kPixelsPerSegment = 3;
constexpr int kMaxArcSegments = 24;
constexpr int kMinCircleSegments = 8;
constexpr int kMaxCircleSegments = 96;

int Segments(float length, float pixelsPerUnit, int lo, int hi) {
    // A 30-unit curve at 2 pixels per unit is 60 pixels long and gets 20 segments, if lo and hi
    // allow.
    return std::clamp(static_cast<int>(std::ceil(length * pixelsPerUnit / kPixelsPerSegment)), lo, hi);
}
}  // namespace

void AppendFill(Buffers out, const std::vector<Vec2>& outline, Vec2 centre, float feather, Color inner, Color outer) {
    const int n = static_cast<int>(outline.size());
    if (n < 3) return;
    // Indices count from the vertices already present, so positions and colors must arrive equally
    // long.
    const int base = static_cast<int>(out.positions.size());
    out.positions.push_back(centre);
    out.colors.push_back(inner);
    // Pushed along each corner's direction from the centre: exact on curves,
    // close enough on straight runs at a pixel's width.
    for (const Vec2 p : outline) {
        out.positions.push_back(p - (p - centre).Normalized() * (0.5f * feather));
        out.colors.push_back(inner);
    }
    for (const Vec2 p : outline) {
        out.positions.push_back(p + (p - centre).Normalized() * (0.5f * feather));
        out.colors.push_back(outer);
    }
    for (int i = 0; i < n; ++i) {
        // Vertices lie as centre, n inner, n outer, and the modulo closes the ring. With n = 4 and
        // base = 0, i = 3 gives triangles 0 4 1, 4 8 5 and 4 5 1.
        const int a = base + 1 + i, b = base + 1 + (i + 1) % n;
        for (int k : {base, a, b, a, a + n, b + n, a, b + n, b}) out.indices.push_back(k);
    }
}

void RoundedRectOutline(const Bounds& r, float radius, float pixelsPerUnit, std::vector<Vec2>& out) {
    out.clear();
    const Vec2 size = r.Size();
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
    const int segments = radius <= 0 ? 0 : Segments(0.5f * kPi * radius, pixelsPerUnit, 1, kMaxArcSegments);
    const Vec2 centres[4] = {{r.min.x + radius, r.min.y + radius},
                             {r.max.x - radius, r.min.y + radius},
                             {r.max.x - radius, r.max.y - radius},
                             {r.min.x + radius, r.max.y - radius}};
    for (int corner = 0; corner < 4; ++corner) {
        if (segments == 0) {
            out.push_back(centres[corner]);
            continue;
        }
        // Corner 0 turns from the min.x side to the min.y side, and each later corner starts a
        // quarter turn on, so the arcs join in one loop.
        const float start = kPi + 0.5f * kPi * static_cast<float>(corner);
        for (int i = 0; i <= segments; ++i) {
            const float a = start + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            out.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    }
}

void CircleOutline(Vec2 centre, float radius, float pixelsPerUnit, std::vector<Vec2>& out) {
    out.clear();
    const int n = Segments(2 * kPi * std::max(radius, 0.0f), pixelsPerUnit, kMinCircleSegments, kMaxCircleSegments);
    // Stops short of the full turn, as AppendFill joins the last point to the first.
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        out.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
}

}  // namespace sq::feather
