// Deform points: pushes that travel along a row or column of a frame grid.
// A dent that stops early, runs too far or misses the hollow shows as a
// torn or lopsided platform.
#include <gtest/gtest.h>

#include <vector>

#include "core/IndexPoint2D.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "terrain/DeformPoint.h"
#include "terrain_scene.h"

namespace sq {
namespace {

// The band grid of an nc x nr platform of cells `cs` units, laid out at the origin.
std::vector<DeformPoint> Grid(int nc, int nr, int cs) {
    std::vector<DeformPoint> points;
    const int k = 24 / cs;
    for (int y = 0; y <= nr; ++y)
        for (int x = 0; x <= nc; ++x) {
            if (k < x && x < nc - k && k < y && y < nr - k) continue;
            points.emplace_back(x, y, Vec3(static_cast<float>(x * cs), static_cast<float>(y * cs), 0), IndexPoint2D(nc, nr), cs);
        }
    return points;
}

DeformPoint& At(std::vector<DeformPoint>& grid, int x, int y) {
    const DeformPoint& first = grid.front();
    const int i = IndexPoint2D::Get1DIndexII(x, y, first.GridDimensions().x, first.GridDimensions().y, first.GridCellSize());
    return grid.at(static_cast<size_t>(i));
}

std::vector<IndexPoint2D> MovedTargets(const std::vector<DeformPoint>& grid) {
    std::vector<IndexPoint2D> moved;
    for (const DeformPoint& p : grid)
        if (p.StaticPosition() != p.OriginalPosition()) moved.push_back(p.Index);
    return moved;
}

std::vector<IndexPoint2D> MovedDrawn(const std::vector<DeformPoint>& grid) {
    std::vector<IndexPoint2D> moved;
    for (const DeformPoint& p : grid)
        if (p.AnimationPosition() != p.OriginalPosition()) moved.push_back(p.Index);
    return moved;
}

TEST(DeformPoint, DentFromTheTopMovesTheWholeColumnAcrossTheHollow) {
    auto grid = Grid(40, 20, 6);
    ASSERT_EQ(grid.size(), 520u);
    At(grid, 20, 20).Deform({0, -5, 0}, grid);
    std::vector<IndexPoint2D> expected;
    for (int y = 0; y <= 4; ++y) expected.push_back({20, y});
    for (int y = 16; y <= 20; ++y) expected.push_back({20, y});
    EXPECT_EQ(MovedTargets(grid), expected);
    for (const IndexPoint2D& i : expected) {
        const DeformPoint& p = At(grid, i.x, i.y);
        EXPECT_EQ(p.StaticPosition(), p.OriginalPosition() + Vec3(0, -5, 0)) << i.ToString();
        EXPECT_EQ(p.AnimationPosition(), p.OriginalPosition()) << "a dent moves targets only";
    }
}

TEST(DeformPoint, DentsAlongRowsAndInsideTheBand) {
    struct Case {
        const char* what;
        IndexPoint2D from;
        Vec3 force;
        size_t moved;
    };
    const Case cases[] = {
        {"a tiny push is noise", {20, 20}, {0, -0.005f, 0}, 0},
        {"a column inside the left band has no hollow", {2, 20}, {0, -5, 0}, 21},
        {"a row from the right edge crosses the hollow", {40, 10}, {-3, 0, 0}, 10},
        {"a row inside the bottom band runs edge to edge", {40, 2}, {-3, 0, 0}, 41},
        {"a slanted push has no next point and stops", {20, 20}, {-3, -3, 0}, 1},
    };
    for (const Case& c : cases) {
        auto grid = Grid(40, 20, 6);
        At(grid, c.from.x, c.from.y).Deform(c.force, grid);
        EXPECT_EQ(MovedTargets(grid).size(), c.moved) << c.what;
    }
}

TEST(DeformPoint, FakeDeformStopsBeforeAnAnchorAndLeavesTargets) {
    auto grid = Grid(40, 20, 6);
    At(grid, 20, 19).IsAnchorPoint = true;
    At(grid, 20, 20).FakeDeform({0, -4, 0}, grid);
    EXPECT_EQ(MovedDrawn(grid), std::vector<IndexPoint2D>{IndexPoint2D(20, 20)});
    EXPECT_TRUE(MovedTargets(grid).empty());

    // Without the anchor the shove runs through to the bottom edge.
    auto free = Grid(40, 20, 6);
    At(free, 20, 20).FakeDeform({0, -4, 0}, free);
    EXPECT_EQ(MovedDrawn(free).size(), 10u);
}

TEST(DeformPoint, ImpressionReachDependsOnTheCellSize) {
    struct Case {
        int nc, nr, cs;
        size_t reached;
    };
    // 240 x 120 at cell 24 (band 1) and at cell 6 (band 4).
    for (const Case& c : {Case{10, 5, 24, 2}, Case{40, 20, 6, 4}}) {
        auto grid = Grid(c.nc, c.nr, c.cs);
        DeformPoint& top = At(grid, c.nc / 2, c.nr);
        top.InstantDeform({0, -3, 0}, grid, top.StaticPosition(), 1000, 0);
        size_t impressed = 0;
        for (const DeformPoint& p : grid) impressed += p.Impressed;
        EXPECT_EQ(impressed, c.reached) << "cell " << c.cs;
        EXPECT_EQ(MovedDrawn(grid).size(), c.reached) << "cell " << c.cs;
        EXPECT_TRUE(MovedTargets(grid).empty());
    }
    // maxDistance stops the reach: the second point is 6 units from the centre.
    auto grid = Grid(40, 20, 6);
    DeformPoint& top = At(grid, 20, 20);
    top.InstantDeform({0, -3, 0}, grid, top.StaticPosition(), 5, 0);
    EXPECT_EQ(MovedDrawn(grid).size(), 1u);
}

TEST(DeformPoint, SpringStepsWriteLocalVerticesAndImpressClearsTheFlag) {
    testing_terrain::TerrainScene world;
    Object* o = world.Place("P", {100, 50}, {240, 120});
    auto grid = Grid(40, 20, 6);
    // Grid() lays points out at the origin in units; move them into the object's space.
    for (DeformPoint& p : grid) {
        const Vec3 w = o->GetTransform().TransformPoint({p.OriginalPosition().x / 240, p.OriginalPosition().y / 120, 0});
        p.Position = AnimationPoint(w);
    }
    std::vector<Vec3> verts(grid.size());
    DeformPoint& top = At(grid, 20, 20);
    top.InstantDeform({0, -6, 0}, grid, top.StaticPosition(), 1000, 0);
    top.Impress({0, -1, 0}, grid, verts, o->GetTransform(), 0);
    for (int y = 17; y <= 20; ++y) {
        const DeformPoint& p = At(grid, 20, y);
        EXPECT_FALSE(p.Impressed) << y;
        EXPECT_NEAR(verts[static_cast<size_t>(p.CompactIndex())].y, (y * 6.0f - 6.0f) / 120.0f, 1e-5) << y;
    }
    // A spring step pulls the drawn positions back toward the targets.
    const float before = top.AnimationPosition().y;
    top.ImpressSpringSim(0.05f, 12.566f, 0.02f, {0, -1, 0}, verts, o->GetTransform(), grid, 0);
    EXPECT_GT(top.AnimationPosition().y, before);
    EXPECT_LT(top.AnimationPosition().y, top.StaticPosition().y);
}

}  // namespace
}  // namespace sq
