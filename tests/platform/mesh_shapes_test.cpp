// Generated art (level shapes, HUD pieces, outlines) is filled through these
// helpers; a wrong triangulation shows as holes or as paint outside a shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/MeshShapes.h"

namespace sq {
namespace {

// Shoelace sum over the edges, with the modulo joining the last point back to the first. Opposite
// windings give opposite signs, so callers take the absolute value. For the 4x4 square the cross
// products are 0, 16, 16 and 0, and half their sum is 16.
double SignedArea(const std::vector<Vec2>& pts) {
    double a = 0;
    for (size_t i = 0; i < pts.size(); ++i) a += Vec2::Cross(pts[i], pts[(i + 1) % pts.size()]);
    return 0.5 * a;
}

// Even-odd test: a ray runs from p towards +x and each edge it crosses flips the answer, so
// winding does not matter. j trails i by one, starting at the last point to close the outline.
bool InsidePolygon(Vec2 p, const std::vector<Vec2>& pts) {
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        // Only an edge with exactly one end above p.y counts. That skips horizontal edges, so the
        // division below never meets a zero height, and a corner level with p is not counted
        // twice.
        if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
            p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            inside = !inside;
    }
    return inside;
}

// i is a position in the index list, not a vertex number.
Vec2 V(const Mesh& m, int i) { return m.vertices[m.triangles[i]].xy(); }

// Sum of |triangle areas|; equals the polygon's area only when the triangles
// neither overlap nor leave gaps.
double TriangleArea(const Mesh& m, size_t firstIndex = 0) {
    double sum = 0;
    // Adding 2 to t, rather than subtracting from the unsigned size, keeps an empty mesh from
    // wrapping around. firstIndex counts indices, so 3 skips one triangle.
    for (size_t t = firstIndex; t + 2 < m.triangles.size(); t += 3)
        sum += 0.5 * std::fabs(Vec2::Cross(V(m, t + 1) - V(m, t), V(m, t + 2) - V(m, t)));
    return sum;
}

std::vector<Vec2> Star(int tips, float outer, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 2 * tips; ++i) {
        // Tips and notches alternate at half the tip spacing: five tips give ten points, 36
        // degrees apart.
        const float a = kPi * static_cast<float>(i) / static_cast<float>(tips);
        const float r = i % 2 ? inner : outer;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

TEST(MeshShapesTest, PolygonsFillExactlyTheirArea) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
    };
    std::vector<Vec2> clockwiseStar = Star(5, 5, 2);
    std::reverse(clockwiseStar.begin(), clockwiseStar.end());
    const Case cases[] = {
        {"square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {"clockwise square", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}},
        {"L shape", {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}},
        {"star", Star(5, 5, 2)},
        {"clockwise star", clockwiseStar},
        {"comb", {{0, 0}, {9, 0}, {9, 5}, {8, 5}, {8, 1}, {6, 1}, {6, 5}, {5, 5}, {5, 1}, {3, 1}, {3, 5}, {2, 5}, {2, 1},
                  {1, 1}, {1, 5}, {0, 5}}},
        {"repeated and collinear corners", {{0, 0}, {2, 0}, {2, 0}, {4, 0}, {4, 4}, {4, 4}, {2, 4}, {0, 4}, {0, 0}}},
        {"large coordinates", {{10000, 10000}, {10300, 10000}, {10300, 10100}, {10150, 10020}, {10000, 10100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh mesh;
        ASSERT_TRUE(MeshShapes::FillPolygon(mesh, c.points, Color{0.5f, 0.5f, 0.5f, 1}));
        const double area = std::fabs(SignedArea(c.points));
        // The tolerance scales with the shape: the large outline has area 18000, so it may be off
        // by 0.18.
        EXPECT_NEAR(TriangleArea(mesh), area, area * 1e-5);
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            // Matching area alone would not show where the paint went, so each triangle's centre
            // must also lie within the outline.
            const Vec2 centroid = (V(mesh, t) + V(mesh, t + 1) + V(mesh, t + 2)) / 3.0f;
            EXPECT_TRUE(InsidePolygon(centroid, c.points)) << "triangle " << t / 3 << " lies outside";
        }
        EXPECT_EQ(mesh.colors.size(), mesh.vertices.size());
    }
}

TEST(MeshShapesTest, UnfillableOutlinesAddNothing) {
    const std::vector<Vec2> cases[] = {
        {{0, 0}, {4, 4}, {4, 0}, {0, 4}},  // symmetric bow tie: no area
        {{0, 0}, {1, 1}, {2, 2}},          // all on one line
        {{0, 0}, {1, 0}},
        {},
    };
    for (const auto& points : cases) {
        Mesh mesh;
        // The mesh starts with a rectangle so that a failed fill that cleared or partly extended
        // it would show.
        MeshShapes::FillRect(mesh, {{0, 0}, {1, 1}});
        const Mesh before = mesh;
        EXPECT_FALSE(MeshShapes::FillPolygon(mesh, points)) << points.size() << " points";
        EXPECT_EQ(mesh.vertices.size(), before.vertices.size());
        EXPECT_EQ(mesh.triangles, before.triangles);
        EXPECT_EQ(mesh.colors.size(), before.colors.size());
    }
}

TEST(MeshShapesTest, ShapesAppendToWhatTheMeshHolds) {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};  // no colours, no uvs
    mesh.uvs = {{0, 0}, {1, 0}, {0, 1}};
    mesh.triangles = {0, 1, 2};
    MeshShapes::FillCircle(mesh, {10, 10}, 2, Color{1, 0, 0, 1}, 16);
    ASSERT_EQ(mesh.vertices.size(), 3u + 17u);
    ASSERT_EQ(mesh.colors.size(), mesh.vertices.size());
    EXPECT_EQ(mesh.uvs.size(), mesh.vertices.size());
    // Vertices that came without colours are filled in as white, keeping one colour per vertex.
    EXPECT_EQ(mesh.colors[0], Color::White());
    EXPECT_EQ(mesh.colors[3], (Color{1, 0, 0, 1}));
    // New indices must be shifted past the three old vertices; a smaller one would tie the circle
    // to the old triangle.
    for (size_t i = 3; i < mesh.triangles.size(); ++i) EXPECT_GE(mesh.triangles[i], 3);
    // 16 segments of a circle of radius 2.
    EXPECT_NEAR(TriangleArea(mesh, 3), 0.5 * 16 * 4 * std::sin(2 * kPi / 16), 1e-4);

    Mesh rounded;
    MeshShapes::FillRoundedRect(rounded, {{0, 0}, {10, 6}}, 2, Color::White(), 64);
    // Each corner loses its r by r square less a quarter circle, so four lose (4 - pi) * r * r:
    // about 3.43 for radius 2.
    EXPECT_NEAR(TriangleArea(rounded), 60 - (4 - kPi) * 4, 0.01);
    Mesh clamped;
    MeshShapes::FillRoundedRect(clamped, {{0, 0}, {10, 6}}, 50, Color::White(), 64);
    EXPECT_NEAR(TriangleArea(clamped), 60 - (4 - kPi) * 9, 0.02);  // radius cut to half the height
}

TEST(MeshShapesTest, OutlinesAreBandsOfTheirWidth) {
    Mesh straight;
    ASSERT_TRUE(MeshShapes::Outline(straight, {{0, 0}, {10, 0}}, 2, false));
    EXPECT_EQ(straight.vertices.size(), 4u);
    EXPECT_NEAR(TriangleArea(straight), 20, 1e-4);

    // A closed square band of width 1 around the 4x4 square: 5x5 minus 3x3.
    Mesh ring;
    ASSERT_TRUE(MeshShapes::Outline(ring, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 1, true));
    EXPECT_NEAR(TriangleArea(ring), 25 - 9, 1e-4);

    // A hairpin turn stays near its points instead of spiking out.
    std::vector<Vec2> edges;
    // The last point almost returns to the first, so an unlimited mitre at the turn would reach
    // very far.
    const Vec2 hairpin[] = {{0, 0}, {10, 0}, {0, 0.2f}};
    ASSERT_TRUE(MeshShapes::StripEdges(hairpin, 3, 1, false, edges));
    // Each point yields two edge vertices in a row, hence i / 2.
    for (size_t i = 0; i < edges.size(); ++i)
        EXPECT_LE(Vec2::Distance(edges[i], hairpin[i / 2]), 1.5f + 1e-4f) << "edge vertex " << i;

    std::vector<float> along;
    const Vec2 bent[] = {{0, 0}, {3, 0}, {3, 1}};
    ASSERT_TRUE(MeshShapes::StripEdges(bent, 3, 0.5f, false, edges, &along));
    ASSERT_EQ(along.size(), 3u);
    // Distances along the strip are fractions of its whole length: the bend comes after 3 of 4
    // units.
    EXPECT_FLOAT_EQ(along[1], 0.75f);
    EXPECT_FLOAT_EQ(along[2], 1.0f);
    // One point gives no direction to widen across.
    EXPECT_FALSE(MeshShapes::StripEdges(bent, 1, 0.5f, false, edges));
}

}  // namespace
}  // namespace sq
