// Platform meshes and outlines: the frame grid of soft terrain, its three
// meshes and its collider outline, the unit quad, ear clipping and Bézier
// outlines. A wrong index here shows as a torn mesh or a hole; a wrong
// outline lets the blob fall into the platform.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/MeshBuilder.h"
#include "core/Triangulator.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "terrain/HardPlatform.h"
#include "terrain/MalleablePlatform.h"
#include "terrain/MeshDrawer.h"
#include "terrain/QuadNineSlice.h"
#include "terrain_scene.h"

namespace sq {
namespace {

using testing_terrain::TerrainScene;

float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a / 2;
}

void ExpectValidTriangles(const Mesh& mesh, const char* what) {
    EXPECT_EQ(mesh.triangles.size() % 3, 0u) << what;
    for (int i : mesh.triangles) {
        EXPECT_GE(i, 0) << what;
        EXPECT_LT(i, static_cast<int>(mesh.vertices.size())) << what;
    }
}

MalleablePlatform* Built(TerrainScene& world, Vec2 size, float cellSize, Vec2 corner = {0, 0}) {
    auto* p = world.Make<MalleablePlatform>("Soft", corner, size, [&](MalleablePlatform& m) { m._gridCellSize = cellSize; });
    world.Frames(1);
    return p;
}

TEST(PlatformMesh, FrameGridAndOutlineOfA240By120Platform) {
    TerrainScene world;
    MalleablePlatform* p = Built(world, {240, 120}, 6, {100, 40});
    EXPECT_EQ(p->ColumnCount(), 40);
    EXPECT_EQ(p->RowCount(), 20);
    EXPECT_EQ(p->RowsInCell(), 4);
    ASSERT_EQ(p->DeformPoints().size(), 520u);  // 41 x 21 - 31 x 11
    ASSERT_EQ(p->ColliderPositions().size(), 120u);

    std::vector<Vec2> outline;
    p->WorldOutline(outline);
    // Clockwise from the bottom-left corner: up the left edge first.
    EXPECT_EQ(outline[0], Vec2(100, 40));
    EXPECT_NEAR(outline[1].x, 100, 1e-3);
    EXPECT_NEAR(outline[1].y, 46, 1e-3);
    EXPECT_NEAR(outline[20].y, 160, 1e-3);     // top-left corner
    EXPECT_NEAR(outline[60].x, 340, 1e-3);     // top-right corner
    EXPECT_NEAR(outline[60].y, 160, 1e-3);
    EXPECT_NEAR(outline[80].y, 40, 1e-3);      // bottom-right corner
    EXPECT_NEAR(outline[119].x, 106, 1e-3);    // last before closing at (0, 0)
    EXPECT_LT(SignedArea(outline), 0) << "clockwise";
    EXPECT_NEAR(std::fabs(SignedArea(outline)), 240 * 120, 1);
    // Every outline point is flagged and the collider carries the same path.
    for (int i : p->ColliderIndices()) EXPECT_TRUE(p->DeformPoints()[static_cast<size_t>(i)].IsColliderPoint);
    EXPECT_EQ(p->GetPolygonCollider()->points, p->ColliderPositions());

    for (MeshRenderer* r : {p->BandRenderer(), p->VerticalFillRenderer(), p->HorizontalFillRenderer()}) {
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->mesh.vertices.size(), 520u);
        ExpectValidTriangles(r->mesh, r->GetObject().Name().c_str());
    }
    // Band: every cell whose four corners exist, two triangles each:
    // 40 x 20 cells minus the 32 x 12 interior cells touching a hollow point.
    EXPECT_EQ(p->BandRenderer()->mesh.triangles.size(), static_cast<size_t>((40 * 20 - 32 * 12) * 6));
    EXPECT_TRUE(p->VerticalFillRenderer()->Enabled());
    EXPECT_TRUE(p->HorizontalFillRenderer()->Enabled());
}

TEST(PlatformMesh, FillsCoverTheHollowExactly) {
    // The fill triangles, in local space, must add up to the hollow's area
    // (from the band's inner edges), neither leaving a hole nor overlapping.
    TerrainScene world;
    MalleablePlatform* p = Built(world, {240, 120}, 6);
    const float hollow = (1.0f - 2 * 4.0f / 40) * (1.0f - 2 * 4.0f / 20);
    for (MeshRenderer* r : {p->VerticalFillRenderer(), p->HorizontalFillRenderer()}) {
        float area = 0;
        const Mesh& m = r->mesh;
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            const Vec2 a = m.vertices[static_cast<size_t>(m.triangles[t])].xy();
            const Vec2 b = m.vertices[static_cast<size_t>(m.triangles[t + 1])].xy();
            const Vec2 c = m.vertices[static_cast<size_t>(m.triangles[t + 2])].xy();
            area += std::fabs(Vec2::Cross(b - a, c - a)) / 2;
        }
        EXPECT_NEAR(area, hollow, 1e-4) << r->GetObject().Name();
    }
}

TEST(PlatformMesh, GridSizesRoundHalfToEvenAndFillsFollowTheHollow) {
    struct Case {
        Vec2 size;
        float cs;
        int nc, nr;
        bool fills;
    };
    const Case cases[] = {
        {{243, 120}, 6, 40, 20, true},   // 40.5 -> 40
        {{249, 120}, 6, 42, 20, true},   // 41.5 -> 42
        {{240, 48}, 6, 40, 8, false},    // bands meet: no hollow
        {{240, 54}, 6, 40, 9, false},
        {{240, 60}, 12, 20, 5, false},   // 60 high at cell 12: the bands meet
        {{240, 60}, 6, 40, 10, true},    // a 12-unit hollow row remains: it must be filled
        {{18, 18}, 6, 3, 3, false},      // too small for any hollow
        {{480, 480}, 24, 20, 20, true},
    };
    for (const Case& c : cases) {
        TerrainScene world;
        MalleablePlatform* p = Built(world, c.size, c.cs);
        EXPECT_EQ(p->ColumnCount(), c.nc) << c.size.x << " x " << c.size.y;
        EXPECT_EQ(p->RowCount(), c.nr) << c.size.x << " x " << c.size.y;
        EXPECT_EQ(p->VerticalFillRenderer()->Enabled(), c.fills) << c.size.x << " x " << c.size.y;
        EXPECT_EQ(p->HorizontalFillRenderer()->Enabled(), c.fills) << c.size.x << " x " << c.size.y;
        for (MeshRenderer* r : {p->BandRenderer(), p->VerticalFillRenderer(), p->HorizontalFillRenderer()})
            ExpectValidTriangles(r->mesh, "mesh");
        EXPECT_EQ(p->ColliderPositions().size(), static_cast<size_t>(2 * (c.nc + c.nr)));
    }
}

TEST(PlatformMesh, FreeCornersMapTheirTextureQuarterAndAnchoredOnesDoNot) {
    TerrainScene world;
    // A neighbour flush against the right side anchors the right edge and corners.
    world.Block("Neighbour", {240, 0}, {100, 120});
    MalleablePlatform* p = Built(world, {240, 120}, 6);
    EXPECT_TRUE(p->BottomLeftCorner());
    EXPECT_TRUE(p->TopLeftCorner());
    EXPECT_FALSE(p->BottomRightCorner());
    EXPECT_FALSE(p->TopRightCorner());
    auto uv = [&](int x, int y) { return p->UVs()[static_cast<size_t>(p->Index1D(x, y))]; };
    EXPECT_EQ(uv(2, 2), Vec2(0.25f, 0.25f));
    EXPECT_EQ(uv(0, 0), Vec2(0, 0));
    EXPECT_EQ(uv(4, 4), Vec2(0.5f, 0.5f));
    EXPECT_EQ(uv(2, 19), Vec2(0.25f, 0.875f));  // top-left block, rising to 1 at the top row
    EXPECT_EQ(uv(20, 0), Vec2(0.5f, 0.5f));     // bottom edge outside every corner block
    EXPECT_EQ(uv(38, 2), Vec2(0.5f, 0.5f));     // anchored bottom-right corner keeps the centre
    // Anchors: the right edge points and the right corners, nothing else.
    for (const DeformPoint& d : p->DeformPoints()) {
        const bool rightEdge = d.Index.x == 40;
        EXPECT_EQ(d.IsAnchorPoint, rightEdge) << d.Index.ToString();
    }
}

TEST(PlatformMesh, ForcedCornerCountsAsAttached) {
    TerrainScene world;
    auto* p = world.Make<MalleablePlatform>("Soft", {0, 0}, {240, 120}, [](MalleablePlatform& m) {
        m.ForceTopLeftCorner = true;
    });
    world.Frames(1);
    EXPECT_FALSE(p->TopLeftCorner());
    EXPECT_TRUE(p->GetDeformPoint({0, 20})->IsAnchorPoint);
    EXPECT_TRUE(p->TopRightCorner());
    EXPECT_FALSE(p->GetDeformPoint({40, 20})->IsAnchorPoint);
}

TEST(PlatformMesh, BadCellSizeOrSizeIsReportedWithTheObjectAndRepaired) {
    struct Case {
        Vec2 size;
        float cs;
        const char* fragment;
        int nc;
    };
    const Case cases[] = {
        {{240, 120}, 5, "cell size 5", 40},
        {{240, 120}, 0, "does not divide 24", 40},
        {{240, 120}, 6.5f, "does not divide 24", 40},
        {{2, 120}, 6, "below half a cell", 1},
        // 667 x 667 cells: over the limit, so the cells stretch to 500 x 500.
        {{4000, 4000}, 6, "more than 250000", 500},
    };
    for (const Case& c : cases) {
        LogCapture log;
        TerrainScene world;
        MalleablePlatform* p = Built(world, c.size, c.cs);
        EXPECT_TRUE(log.Contains(c.fragment)) << c.fragment;
        EXPECT_TRUE(log.Contains("object \"Soft\"")) << c.fragment;
        EXPECT_EQ(p->ColumnCount(), c.nc) << c.fragment;
        EXPECT_EQ(p->GridCellSize() % 1, 0);
        EXPECT_EQ(24 % p->GridCellSize(), 0) << c.fragment;
        ExpectValidTriangles(p->BandRenderer()->mesh, c.fragment);
    }
}

TEST(PlatformMesh, LookupsNeverIndexOutsideTheGrid) {
    TerrainScene world;
    MalleablePlatform* p = Built(world, {240, 120}, 6);
    EXPECT_EQ(p->GetDeformPoint({-1, -1}), nullptr);
    EXPECT_EQ(p->GetDeformPoint({41, 0}), nullptr);
    EXPECT_EQ(p->GetDeformPoint({20, 10}), nullptr) << "the hollow has no points";
    EXPECT_NE(p->GetDeformPoint({40, 20}), nullptr);
    EXPECT_FALSE(p->ValidIndexPointII({20, 10}));
    EXPECT_TRUE(p->ValidIndexPoint({20, 10}));
    EXPECT_TRUE(p->IsCornerPoint({40, 0}));
    EXPECT_EQ(p->GetDeformPointIndex(Vec3{-30, 500, 0}), IndexPoint2D(-5, 83)) << "not clamped";
    EXPECT_EQ(p->GetDeformPointIndex(Vec3{9, 30, 0}), IndexPoint2D(2, 5)) << "1.5 rounds to 2";
    EXPECT_EQ(p->GetDeformPointIndex(Vec3{15, 30, 0}), IndexPoint2D(2, 5)) << "2.5 rounds to 2";
}

TEST(MeshBuilder, UnitQuadAndGridQuads) {
    MeshBuilder b;
    const Mesh quad = b.CreateUnitQuadMesh();
    EXPECT_EQ(quad.vertices, (std::vector<Vec3>{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}));
    EXPECT_EQ(quad.uvs, (std::vector<Vec2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(quad.triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));

    // A 3 x 2 point grid, row by row: the first row has nothing below it.
    MeshBuilder g;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) g.BuildQuadForGrid({float(x), float(y), 0}, {}, x > 0, 3);
    for (int i : g.Indices) EXPECT_GE(i, 0);
    EXPECT_EQ(g.Indices, (std::vector<int>{4, 1, 3, 1, 0, 3, 5, 2, 4, 2, 1, 4}));
    // UVs go into the mesh only when there is one per vertex.
    MeshBuilder partial;
    partial.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    partial.UVs = {{0, 0}};
    EXPECT_TRUE(partial.CreateMesh().uvs.empty());
}

TEST(Triangulator, EitherWindingGivesCounterClockwiseTriangles) {
    const std::vector<Vec3> u = {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {4, 6, 0}, {4, 2, 0}, {2, 2, 0}, {2, 6, 0}, {0, 6, 0}};
    std::vector<Vec3> reversed(u.rbegin(), u.rend());
    for (const std::vector<Vec3>* poly : {&u, const_cast<const std::vector<Vec3>*>(&reversed)}) {
        const std::vector<int> t = Triangulator(*poly).Triangulate();
        ASSERT_EQ(t.size(), 3 * (poly->size() - 2));
        float area = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            const Vec2 a = (*poly)[t[i]].xy(), b = (*poly)[t[i + 1]].xy(), c = (*poly)[t[i + 2]].xy();
            const float cross = Vec2::Cross(b - a, c - a);
            EXPECT_GT(cross, 0);
            area += cross / 2;
        }
        EXPECT_NEAR(area, 36 - 8, 1e-4);
    }
    EXPECT_TRUE(Triangulator(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}}).Triangulate().empty());
    // A bow tie is not simple: it stops without hanging.
    const std::vector<Vec3> bowTie = {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}};
    EXPECT_LE(Triangulator(bowTie).Triangulate().size(), 6u);
}

TEST(MeshDrawer, RoundedCornersDoubleTheKeysAndBendThroughTheCorners) {
    TerrainScene world;
    world.scene.BeginBatch();
    Object* o = world.Place("Shape", {0, 0}, {1, 1});
    auto* d = o->AddComponent<MeshDrawer>();
    d->NumVerticesPerLine = 3;
    d->Points = {{0, 0}, {0, 100}, {200, 100}, {200, 0}};
    d->CurvedCornersCurvature = 20;
    world.scene.EndBatch();
    EXPECT_EQ(d->Vertices().size(), 16u);
    d->CurveCorners();
    EXPECT_TRUE(d->HasCurvedCorners);
    EXPECT_EQ(d->KeyPoints.size(), 8u);
    EXPECT_EQ(d->Vertices().size(), 32u);
    // No sample reaches a hard corner: the curve passes an eighth of the
    // way from the corner to the line between its two keys.
    for (const Vec3& v : d->Vertices()) {
        for (Vec2 c : {Vec2{0, 0}, Vec2{0, 100}, Vec2{200, 100}, Vec2{200, 0}}) EXPECT_GT(Vec2::Distance(v.xy(), c), 3.5f);
    }
    auto* r = o->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh.triangles.size(), 3u * 30);
    d->UnCurveCorners();
    EXPECT_EQ(d->KeyPoints.size(), 4u);
    EXPECT_FALSE(d->HasCurvedCorners);

    // An empty outline becomes the unit square.
    world.scene.BeginBatch();
    auto* empty = world.Place("Empty", {0, 0}, {10, 10})->AddComponent<MeshDrawer>();
    world.scene.EndBatch();
    EXPECT_EQ(empty->KeyPoints.size(), 4u);
}

TEST(MeshDrawer, ClockwiseOrderStartsAtTwelve) {
    std::vector<Vec3> pts = {{-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}};
    const Vec3 c{};
    // Less(a, b) means a comes first.
    EXPECT_TRUE(MeshDrawer::Less(pts[3], pts[2], c));
    EXPECT_TRUE(MeshDrawer::Less(pts[2], pts[1], c));
    EXPECT_TRUE(MeshDrawer::Less(pts[1], pts[0], c));
}

TEST(QuadNineSlice, NineQuadsAroundThePivot) {
    TerrainScene world;
    world.scene.BeginBatch();
    auto* q = world.Place("Nine", {0, 0}, {1, 1})->AddComponent<QuadNineSlice>();
    q->area = {4, 3};
    q->borderWidth = -0.5f;  // made positive
    q->textureUvBorder = 0.7f;  // clamped to 0.5
    world.scene.EndBatch();
    EXPECT_EQ(q->borderWidth, 0.5f);
    EXPECT_EQ(q->textureUvBorder, 0.5f);
    const Mesh& m = q->GetObject().GetComponent<MeshRenderer>()->mesh;
    ASSERT_EQ(m.vertices.size(), 36u);
    EXPECT_EQ(m.triangles.size(), 54u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vec3& v : m.vertices) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    // Size includes the border and the pivot is the middle: centred on the object.
    EXPECT_FLOAT_EQ(minX, -2);
    EXPECT_FLOAT_EQ(maxX, 2);
    EXPECT_FLOAT_EQ(minY, -1.5f);
    EXPECT_FLOAT_EQ(maxY, 1.5f);
    EXPECT_EQ(QuadNineSlice::GetHandle(QuadNineSlice::Handle::DownLeft), Vec3(0.5f, 0.5f, 0));
}

TEST(HardPlatform, UnitQuadAndSquareCollider) {
    TerrainScene world;
    world.scene.BeginBatch();
    Object* o = world.Place("Hard", {10, 10}, {100, 40});
    auto* h = o->AddComponent<HardPlatform>();
    h->Type = PlatformType::SOFT;
    world.scene.EndBatch();
    world.Frames(1);
    EXPECT_EQ(h->Type, PlatformType::HARD);
    EXPECT_EQ(o->GetComponent<PolygonCollider>()->points, (std::vector<Vec2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(o->GetComponent<MeshRenderer>()->mesh.triangles.size(), 6u);
    EXPECT_TRUE(world.engine.GetPhysics().OverlapPoint({60, 30}));
}

}  // namespace
}  // namespace sq
