/*
 * Appends filled and stroked 2D shapes to a mesh as triangles. Polygons are cleaned of repeated
 * points and cut up by ear clipping, circles and rounded rectangles are fans round a centre, and
 * outlines become a band of point pairs. Each shape starts with BeginAppend, adds vertices, writes
 * indices offset by the returned base and ends with EndAppend, which keeps colours and UVs in step
 * with the vertices. The working lists are shared within a thread, so a function that holds one
 * must not call another that refills it.
 */
#include "platform/MeshShapes.h"

#include <algorithm>
#include <cmath>

namespace sq::MeshShapes {
namespace {

// Distances below this are one point: generated outlines repeat corners.
constexpr float kSamePoint = 1e-5f;
// Sharp corners would push a mitre out to infinity; past this multiple of
// the half width the corner is cut short instead.
constexpr float kMiterLimit = 3.0f;

// Working lists reused between calls, so regenerating art every frame does
// not allocate once they have grown.
thread_local std::vector<Vec2> tCleaned;
// Apart from tCleaned because Triangulate reads the points while it shrinks the ring.
thread_local std::vector<int> tRing;
// Outline holds this list while StripEdges fills tCleaned and tDirections, so it cannot be either
// of those.
thread_local std::vector<Vec2> tEdges;
thread_local std::vector<Vec2> tDirections;

// Gives earlier vertices white colours when the mesh had none, so colours
// stay one per vertex; returns the index the new vertices start at.
int BeginAppend(Mesh& mesh) {
    if (mesh.colors.size() < mesh.vertices.size()) mesh.colors.resize(mesh.vertices.size(), Color::White());
    return static_cast<int>(mesh.vertices.size());
}

// Pushes position and colour together; the counts match only if BeginAppend has already filled in
// missing colours.
void AddVertex(Mesh& mesh, Vec2 p, Color color) {
    mesh.vertices.push_back(Vec3{p.x, p.y, 0});
    mesh.colors.push_back(color);
}

// Keeps uvs one per vertex when the mesh uses them.
void EndAppend(Mesh& mesh) {
    // New vertices get a UV of zero, while a mesh that had no UVs stays without them.
    if (!mesh.uvs.empty() && mesh.uvs.size() < mesh.vertices.size()) mesh.uvs.resize(mesh.vertices.size(), Vec2{});
}

// Consecutive duplicates removed, the closing duplicate of a ring too.
void CleanOutline(const Vec2* points, int count, bool ring, std::vector<Vec2>& out) {
    out.clear();
    for (int i = 0; i < count; ++i) {
        // A NaN or infinite point would spoil the area and every length worked out from it, so it
        // is dropped.
        if (!IsFinite(points[i])) continue;
        // Compared with the last point kept, not the last one read, so a run of tiny steps still
        // yields a point once it has moved far enough.
        if (!out.empty() && Vec2::Distance(out.back(), points[i]) < kSamePoint) continue;
        out.push_back(points[i]);
    }
    if (ring)
        while (out.size() > 1 && Vec2::Distance(out.front(), out.back()) < kSamePoint) out.pop_back();
}

// Inside or on the edge of triangle abc (either winding).
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, bool countEdges) {
    // Each cross product tells which side of one edge p lies on; inside, all three have the same
    // sign.
    float d1 = Vec2::Cross(b - a, p - a);
    float d2 = Vec2::Cross(c - b, p - b);
    float d3 = Vec2::Cross(a - c, p - c);
    if (countEdges) {
        bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
        bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
        // A point on an edge gives a zero, which is neither sign, so it still counts as inside.
        return !(hasNeg && hasPos);
    }
    return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}

}  // namespace

// Ear clipping: cuts off one corner at a time whose triangle holds no other corner, until three
// are left. Indices are appended relative to pts and keep the outline's winding. On false,
// triangles already found stay in the list, so the caller has to cut it back.
bool Triangulate(std::span<const Vec2> pts, std::vector<int>& triangles, std::vector<int>& ring) {
    const int n = static_cast<int>(pts.size());
    if (n < 3) return false;
    // Sums to twice the signed area, positive when counter-clockwise: a unit square gives 2.
    // Double keeps small outlines far from the origin from being lost in rounding.
    double area2 = 0;
    for (int i = 0; i < n; ++i) area2 += Vec2::Cross(pts[i], pts[(i + 1) % n]);
    if (std::fabs(area2) < 1e-9) return false;
    // Multiplying a turn by this makes convex corners positive whichever way the outline runs.
    const float winding = area2 > 0 ? 1.0f : -1.0f;
    // Collinear tolerance grows with the shape so large outlines are not
    // refused for float noise.
    const float flat = static_cast<float>(std::fabs(area2)) * 1e-7f;

    ring.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ring[static_cast<size_t>(i)] = i;
    while (ring.size() > 3) {
        const int m = static_cast<int>(ring.size());
        bool clipped = false;
        // First look for ears with no corner even touching them; only if none
        // is left accept ones that merely touch (outlines that meet themselves).
        for (int pass = 0; pass < 2 && !clipped; ++pass) {
            for (int i = 0; i < m; ++i) {
                // Adding m keeps the remainder from going negative: with m = 5, the corner before
                // 0 is 4.
                const int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
                const Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
                const float turn = Vec2::Cross(b - a, c - b) * winding;
                if (std::fabs(turn) <= flat) {
                    // A corner on a straight run (or a zero-width spike) covers nothing.
                    ring.erase(ring.begin() + i);
                    clipped = true;
                    break;
                }
                if (turn < 0) continue;  // reflex
                bool blocked = false;
                for (int k = 0; k < m && !blocked; ++k) {
                    const int ip = ring[k];
                    if (ip == ia || ip == ib || ip == ic) continue;
                    const Vec2 p = pts[ip];
                    // An outline that meets itself repeats corners under different indices; such a
                    // twin must not block the ear it belongs to.
                    if (Vec2::Distance(p, a) < kSamePoint || Vec2::Distance(p, b) < kSamePoint ||
                        Vec2::Distance(p, c) < kSamePoint)
                        continue;
                    // The first pass also rejects a corner on the ear's edge, the second only one
                    // strictly inside.
                    blocked = InTriangle(p, a, b, c, pass == 0);
                }
                if (blocked) continue;
                triangles.push_back(ia);
                triangles.push_back(ib);
                triangles.push_back(ic);
                // Each cut removes one corner and the search starts over on the shorter ring, so
                // the outer loop must end.
                ring.erase(ring.begin() + i);
                clipped = true;
                break;
            }
        }
        if (!clipped) return false;
    }
    if (ring.size() == 3) {
        const Vec2 a = pts[ring[0]], b = pts[ring[1]], c = pts[ring[2]];
        // A flat last triangle is left out, but the outline still counts as done.
        if (std::fabs(Vec2::Cross(b - a, c - b)) > flat) {
            triangles.push_back(ring[0]);
            triangles.push_back(ring[1]);
            triangles.push_back(ring[2]);
        }
    }
    return true;
}

bool FillPolygon(Mesh& mesh, const Vec2* points, int count, Color color) {
    if (!points || count < 3) return false;
    std::vector<Vec2>& pts = tCleaned;
    CleanOutline(points, count, true, pts);
    // Remembers where the new triangles begin, both to undo a failed attempt and to know which
    // indices to shift.
    const size_t t0 = mesh.triangles.size();
    if (!Triangulate(pts, mesh.triangles, tRing)) {
        mesh.triangles.resize(t0);
        return false;
    }
    // Vertices are added only after triangulation succeeds, so a refused outline leaves the mesh
    // as it was. The new indices count from 0 until shifted: with base 10, index 2 becomes 12.
    const int base = BeginAppend(mesh);
    for (const Vec2& p : pts) AddVertex(mesh, p, color);
    for (size_t i = t0; i < mesh.triangles.size(); ++i) mesh.triangles[i] += base;
    EndAppend(mesh);
    return true;
}

bool FillPolygon(Mesh& mesh, const std::vector<Vec2>& points, Color color) {
    return FillPolygon(mesh, points.data(), static_cast<int>(points.size()), color);
}

void FillCircle(Mesh& mesh, Vec2 center, float radius, Color color, int segments) {
    // Fewer than three rim points would enclose no area.
    segments = std::max(segments, 3);
    const int base = BeginAppend(mesh);
    AddVertex(mesh, center, color);
    for (int i = 0; i < segments; ++i) {
        const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        AddVertex(mesh, center + Vec2{std::cos(angle), std::sin(angle)} * radius, color);
    }
    for (int i = 0; i < segments; ++i) {
        mesh.triangles.push_back(base);
        mesh.triangles.push_back(base + 1 + i);
        // The remainder closes the fan: with 12 segments, the last triangle joins rim point 11 to
        // rim point 0.
        mesh.triangles.push_back(base + 1 + (i + 1) % segments);
    }
    EndAppend(mesh);
}

void FillRect(Mesh& mesh, const Bounds& rect, Color color) {
    const int base = BeginAppend(mesh);
    AddVertex(mesh, rect.min, color);
    AddVertex(mesh, {rect.max.x, rect.min.y}, color);
    AddVertex(mesh, rect.max, color);
    AddVertex(mesh, {rect.min.x, rect.max.y}, color);
    // Two triangles that share the diagonal from min to max.
    for (int i : {0, 1, 2, 0, 2, 3}) mesh.triangles.push_back(base + i);
    EndAppend(mesh);
}

void FillRoundedRect(Mesh& mesh, const Bounds& rect, float radius, Color color, int cornerSegments) {
    const Vec2 size = rect.Size();
    // Held to half the shorter side so that opposite corners cannot overlap: a 10 by 4 rectangle
    // asked for 3 gets 2.
    radius = Clamp(radius, 0.0f, 0.5f * std::min(std::fabs(size.x), std::fabs(size.y)));
    if (radius <= 0 || cornerSegments < 1) {
        FillRect(mesh, rect, color);
        return;
    }
    // Corner centres counter-clockwise from bottom-right, each sweeping a quarter turn.
    const Vec2 centres[4] = {{rect.max.x - radius, rect.min.y + radius},
                             {rect.max.x - radius, rect.max.y - radius},
                             {rect.min.x + radius, rect.max.y - radius},
                             {rect.min.x + radius, rect.min.y + radius}};
    const int base = BeginAppend(mesh);
    AddVertex(mesh, rect.Center(), color);
    int rim = 0;
    for (int corner = 0; corner < 4; ++corner) {
        // The first corner sweeps from -90 to 0 degrees, and each next one starts where the last
        // ended.
        const float start = -0.5f * kPi + 0.5f * kPi * static_cast<float>(corner);
        // Both ends of the sweep are included, so 4 segments give 5 points a corner and 20 on the
        // rim. The straight sides come from joining one corner's last point to the next one's
        // first.
        for (int s = 0; s <= cornerSegments; ++s) {
            const float angle = start + 0.5f * kPi * static_cast<float>(s) / static_cast<float>(cornerSegments);
            AddVertex(mesh, centres[corner] + Vec2{std::cos(angle), std::sin(angle)} * radius, color);
            ++rim;
        }
    }
    for (int i = 0; i < rim; ++i) {
        mesh.triangles.push_back(base);
        mesh.triangles.push_back(base + 1 + i);
        mesh.triangles.push_back(base + 1 + (i + 1) % rim);
    }
    EndAppend(mesh);
}

// Gives two points for each cleaned point, one on either side of the line at half the width. An
// open line of n points yields n pairs and a loop n + 1. If along is given, it gets one value per
// pair, running from 0 to 1 by length. Both outputs are cleared first, so they are empty on false.
bool StripEdges(const Vec2* points, int count, float width, bool loop, std::vector<Vec2>& edges,
                std::vector<float>* along) {
    edges.clear();
    if (along) along->clear();
    if (!points || count < 2) return false;
    std::vector<Vec2>& pts = tCleaned;
    CleanOutline(points, count, loop, pts);
    const int n = static_cast<int>(pts.size());
    if (n < 2) return false;
    if (n == 2) loop = false;  // a closed band over two points is the same segment twice

    // A loop has one more segment, from the last point back to the first.
    const int segments = loop ? n : n - 1;
    std::vector<Vec2>& dirs = tDirections;
    dirs.resize(segments);
    float total = 0;
    for (int i = 0; i < segments; ++i) {
        const Vec2 d = pts[(i + 1) % n] - pts[i];
        total += d.Length();
        dirs[i] = d.Normalized();
    }

    const float half = 0.5f * width;
    float run = 0;
    for (int i = 0; i < n; ++i) {
        Vec2 normal;
        float reach = half;
        if (!loop && i == 0) {
            normal = Vec2::Perpendicular(dirs[0]);
        } else if (!loop && i == n - 1) {
            normal = Vec2::Perpendicular(dirs[n - 2]);
        } else {
            // In a loop, the first point's incoming segment is the last one, which the remainder
            // picks.
            const Vec2 nIn = Vec2::Perpendicular(dirs[(i + segments - 1) % segments]);
            const Vec2 nOut = Vec2::Perpendicular(dirs[i]);
            const Vec2 mid = nIn + nOut;
            // Opposite normals cancel out and leave no middle direction to normalise.
            if (mid.Length() < 1e-4f) {
                normal = nOut;  // the line turns straight back
            } else {
                normal = mid.Normalized();
                const float cosine = Vec2::Dot(normal, nOut);
                // Along the middle direction the band's edge is further away than half the width:
                // a right-angle turn has cosine 0.71 and reaches 1.41 times as far. The limit
                // takes over once the cosine falls below a third.
                reach = std::min(half / std::max(cosine, 1e-4f), half * kMiterLimit);
            }
        }
        // The first of each pair lies to the left of the direction of travel; StripIndices counts
        // on this steady order.
        edges.push_back(pts[i] + normal * reach);
        edges.push_back(pts[i] - normal * reach);
        // Points at distances 0, 1 and 4 along the line get 0, 0.25 and 1.
        if (along) along->push_back(total > 0 ? run / total : 0.0f);
        if (i < segments) run += Vec2::Distance(pts[i], pts[(i + 1) % n]);
    }
    if (loop) {
        // The first pair is repeated instead of reused, so the seam can carry 1 at the end of the
        // loop and 0 at its start.
        edges.push_back(edges[0]);
        edges.push_back(edges[1]);
        if (along) along->push_back(1.0f);
    }
    return true;
}

// Joins neighbouring pairs into quads of two triangles: 3 pairs give 2 quads and 12 indices, the
// first being 0,1,2 and 1,3,2 above base. Fewer than two pairs give nothing.
void StripIndices(int pairs, int base, std::vector<int>& indices) {
    for (int k = 0; k + 1 < pairs; ++k) {
        const int a = base + 2 * k;
        indices.push_back(a);
        indices.push_back(a + 1);
        indices.push_back(a + 2);
        indices.push_back(a + 1);
        indices.push_back(a + 3);
        indices.push_back(a + 2);
    }
}

bool Outline(Mesh& mesh, const Vec2* points, int count, float width, bool loop, Color color) {
    std::vector<Vec2>& edges = tEdges;
    // Fails before the mesh is touched when fewer than two distinct points remain.
    if (!StripEdges(points, count, width, loop, edges)) return false;
    const int base = BeginAppend(mesh);
    for (const Vec2& e : edges) AddVertex(mesh, e, color);
    StripIndices(static_cast<int>(edges.size()) / 2, base, mesh.triangles);
    EndAppend(mesh);
    return true;
}

bool Outline(Mesh& mesh, const std::vector<Vec2>& points, float width, bool loop, Color color) {
    return Outline(mesh, points.data(), static_cast<int>(points.size()), width, loop, color);
}

}  // namespace sq::MeshShapes
