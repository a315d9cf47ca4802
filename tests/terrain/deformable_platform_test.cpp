// Dash dents in deformable terrain, driven through the platform's own calls
// (the blob's part is covered by the scenario tests): a dent that is lost,
// lands on the wrong side, sinks past its limit or does not reform to the
// exact original outline changes the level the player is solving.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/UtilityFunctions.h"
#include "platform/Log.h"
#include "platform/StateDump.h"
#include "terrain/DeformablePlatform.h"
#include "terrain/InstantDeformer.h"
#include "terrain_scene.h"

namespace sq {
namespace {

using testing_terrain::TerrainScene;

// Quick, well-damped presets so a dent settles within a second.
std::vector<SpringIdentity> Presets(size_t n = 4) {
    std::vector<SpringIdentity> p(n);
    for (SpringIdentity& s : p) {
        s.Frequency = 3;
        s.PercentageDecay = 0.05f;
        s.TimeDecay = 0.3f;
    }
    return p;
}

DeformablePlatform* Floor(TerrainScene& w, Vec2 corner, Vec2 size,
                          const std::function<void(DeformablePlatform&)>& extra = {}) {
    auto* p = w.Make<DeformablePlatform>("Floor", corner, size, [&](DeformablePlatform& d) {
        d.SpringOptions = Presets();
        if (extra) extra(d);
    });
    w.Frames(1);
    return p;
}

// The dash at column `col` of the top: the blob's centre sits 24 above the surface.
bool DashDown(DeformablePlatform& p, int col) {
    const Vec3 surface = p.GetDeformPoint({col, p.RowCount()})->StaticPosition();
    return p.Deform(COLLISIONSIDE::BOTTOM, surface + Vec3{0, 24, 0}, {col, p.RowCount()}, false);
}

float Depth(const DeformablePlatform& p, IndexPoint2D i) {
    const DeformPoint* d = p.GetDeformPoint(i);
    return Vec3::Distance(d->StaticPosition(), d->OriginalPosition());
}

std::vector<Vec2> Outline(const DeformablePlatform& p) {
    std::vector<Vec2> out;
    p.WorldOutline(out);
    return out;
}

TEST(DeformablePlatform, CellSizeFollowsTheSize) {
    EXPECT_EQ(DeformablePlatform::CellSizeFor({240, 48, 1}), 6);
    EXPECT_EQ(DeformablePlatform::CellSizeFor({480, 480, 1}), 24);
    EXPECT_EQ(DeformablePlatform::CellSizeFor({240, 240, 1}), 12);
    EXPECT_EQ(DeformablePlatform::CellSizeFor({1200, 48, 1}), 6);  // 2 x 50 = 100 < 175
    EXPECT_EQ(DeformablePlatform::CellSizeFor({4800, 48, 1}), 12);
}

TEST(DeformablePlatform, DownDashDentsTheTopAndTheDentStaysSettled) {
    TerrainScene w;
    DeformablePlatform* p = Floor(w, {0, 0}, {240, 48});
    ASSERT_EQ(p->GridCellSize(), 6);
    const std::vector<Vec2> original = Outline(*p);
    ASSERT_TRUE(DashDown(*p, 20));
    EXPECT_EQ(p->CurrentDeformedSide(), COLLISIONSIDE::TOP);
    EXPECT_EQ(p->CurrentState(), DeformationState::DEFORM);
    const Vec3 mid{120, 72, 0};
    for (int col = 0; col <= 40; ++col) {
        const DeformPoint* top = p->GetDeformPoint({col, 8});
        const float expected = UtilityFunctions::Map(Vec3::Distance(top->OriginalPosition(), mid), 0, 90, 10, 0);
        EXPECT_NEAR(Depth(*p, {col, 8}), expected, 1e-4) << "column " << col;
        // The material shifts: the bottom bulges by as much.
        EXPECT_NEAR(Depth(*p, {col, 0}), expected, 1e-4) << "column " << col;
    }
    w.Frames(120);
    EXPECT_EQ(p->CurrentState(), DeformationState::SLEEP);
    EXPECT_EQ(p->CurrentDeformedSide(), COLLISIONSIDE::TOP) << "a dent outlives its spring";
    // The drawn shape and the collider sit on the dent.
    std::vector<Vec2> outline = Outline(*p);
    for (size_t c = 0; c < outline.size(); ++c) {
        const DeformPoint& d = p->DeformPoints()[static_cast<size_t>(p->ColliderIndices()[c])];
        EXPECT_NEAR(outline[c].x, d.StaticPosition().x, 0.05f);
        EXPECT_NEAR(outline[c].y, d.StaticPosition().y, 0.05f);
    }
    EXPECT_LT(outline[20 + 8].y, original[20 + 8].y - 5) << "the outline at the dent's centre went down";
    EXPECT_EQ(p->GetPolygonCollider()->points, p->ColliderPositions());
}

TEST(DeformablePlatform, OneSideAtATimeAndFeedbackSpringsBack) {
    TerrainScene w;
    DeformablePlatform* p = Floor(w, {0, 0}, {240, 48});
    ASSERT_TRUE(DashDown(*p, 20));
    w.Frames(120);
    const float dent = Depth(*p, {20, 8});
    // A dash into the left side is refused: a shove of the drawn surface only.
    EXPECT_FALSE(p->Deform(COLLISIONSIDE::RIGHT, Vec3{-24, 24, 0}, {0, 4}, false));
    EXPECT_TRUE(p->IsFeedback());
    EXPECT_EQ(p->CurrentDeformedSide(), COLLISIONSIDE::TOP);
    EXPECT_EQ(Depth(*p, {0, 4}), 0) << "targets untouched";
    EXPECT_GT(p->GetDeformPoint({0, 4})->AnimationPosition().x, 1) << "but the surface was shoved in";
    w.Frames(120);
    EXPECT_EQ(p->CurrentState(), DeformationState::SLEEP);
    EXPECT_FALSE(p->IsFeedback());
    EXPECT_NEAR(p->GetDeformPoint({0, 4})->AnimationPosition().x, 0, 0.05f) << "sprung back";
    // The same side again deepens the dent.
    ASSERT_TRUE(DashDown(*p, 20));
    EXPECT_NEAR(Depth(*p, {20, 8}), dent + 10 * (1 - 24.0f / 90), 1e-3);
}

TEST(DeformablePlatform, RepeatedDashesStopAtTheDepthLimit) {
    TerrainScene w;
    DeformablePlatform* p = Floor(w, {0, 0}, {240, 48}, [](DeformablePlatform& d) { d.GroundMaxDepthDeformation = 20; });
    int accepted = 0;
    for (int i = 0; i < 6; ++i) {
        accepted += DashDown(*p, 20);
        w.Frames(60);
    }
    EXPECT_EQ(accepted, 3) << "7.3 + 7.3 + the last 5.3 reach 20";
    for (int col = 0; col <= 40; ++col) EXPECT_LE(Depth(*p, {col, 8}), 20 + 1e-3) << col;
    EXPECT_NEAR(Depth(*p, {20, 8}), 20, 1e-3);
    EXPECT_TRUE(p->TooCloseFeedback(COLLISIONSIDE::TOP, {20, 8}));
}

TEST(DeformablePlatform, AShallowPointAtTheLimitStillShovesTheSurface) {
    TerrainScene w;
    DeformablePlatform* p = Floor(w, {0, 0}, {240, 48}, [](DeformablePlatform& d) { d.GroundMaxDepthDeformation = 7; });
    ASSERT_TRUE(DashDown(*p, 20));  // the centre is capped at 7
    w.Frames(60);
    EXPECT_NEAR(Depth(*p, {20, 8}), 7, 1e-4);
    // A dash four columns over still has room at its own centre, none at column 20.
    ASSERT_TRUE(DashDown(*p, 24));
    const DeformPoint* capped = p->GetDeformPoint({20, 8});
    EXPECT_NEAR(Depth(*p, {20, 8}), 7, 1e-4);
    EXPECT_LT(capped->AnimationPosition().y, capped->StaticPosition().y - 1) << "the capped point got a visual shove";
}

TEST(DeformablePlatform, BulgesRespectANeighbourBehindTheFarSide) {
    struct Case {
        float gap;
        float depthLimit;
        bool accepted;
    };
    // A neighbour 8 below refuses the dash outright; one 15 below lets the
    // bulge grow only into the free room, with or without a depth limit.
    for (const Case c : {Case{8, -1, false}, Case{15, -1, true}, Case{15, 40, true}}) {
        TerrainScene w;
        w.Block("Below", {0, -100 - c.gap}, {240, 100});
        DeformablePlatform* p = Floor(w, {0, 0}, {240, 48}, [&](DeformablePlatform& d) {
            d.InteractWithPlatforms = true;
            d.GroundMaxDepthDeformation = c.depthLimit;
        });
        bool any = false;
        for (int i = 0; i < 4; ++i) {
            any = DashDown(*p, 20) || any;
            w.Frames(30);
        }
        EXPECT_EQ(any, c.accepted) << c.gap;
        for (int col = 0; col <= 40; ++col)
            EXPECT_GE(p->GetDeformPoint({col, 0})->StaticPosition().y, -c.gap - 1e-3) << "gap " << c.gap << " col " << col;
    }
}

TEST(DeformablePlatform, ReformRestoresTheExactOutline) {
    TerrainScene w;
    DeformablePlatform* p = Floor(w, {0, 0}, {240, 48});
    const std::vector<Vec2> original = Outline(*p);
    ASSERT_TRUE(DashDown(*p, 20));
    w.Frames(120);
    ASSERT_TRUE(p->Reform(true));
    EXPECT_TRUE(p->IsReforming());
    EXPECT_EQ(p->CurrentDeformedSide(), COLLISIONSIDE::TOP) << "the side stays until the spring is done";
    w.Frames(150);
    EXPECT_EQ(p->CurrentState(), DeformationState::SLEEP);
    EXPECT_FALSE(p->IsReforming());
    EXPECT_EQ(p->CurrentDeformedSide(), COLLISIONSIDE::UNKNOWN);
    const std::vector<Vec2> after = Outline(*p);
    ASSERT_EQ(after.size(), original.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].x, original[i].x, 0.01f) << i;
        EXPECT_NEAR(after[i].y, original[i].y, 0.01f) << i;
    }
    for (const DeformPoint& d : p->DeformPoints()) EXPECT_EQ(d.StaticPosition(), d.OriginalPosition());
    EXPECT_FALSE(p->Reform(true)) << "nothing to reform";
}

TEST(DeformablePlatform, ImmunePlatformsRefuseOnlyThrowingReforms) {
    TerrainScene w;
    DeformablePlatform* p = Floor(w, {0, 0}, {240, 48}, [](DeformablePlatform& d) { d.immuneResetField = true; });
    ASSERT_TRUE(DashDown(*p, 20));
    EXPECT_FALSE(p->Reform(false));
    EXPECT_TRUE(p->Reform(true));
}

TEST(DeformablePlatform, AReformFlaggedForTheDeformStepSpringsBackBeforeSleeping) {
    TerrainScene w;
    DeformablePlatform* p = Floor(w, {0, 0}, {240, 48});
    ASSERT_TRUE(DashDown(*p, 20));
    w.Frames(120);
    // A refused dash that moves nothing wakes the deform step at rest: the
    // very step that would send it to sleep also starts the flagged reform.
    p->_reform = true;
    EXPECT_FALSE(p->Deform(COLLISIONSIDE::RIGHT, Vec3{-500, 24, 0}, {0, 4}, false));
    w.Frames(150);
    EXPECT_FALSE(p->_reform);
    EXPECT_EQ(p->CurrentDeformedSide(), COLLISIONSIDE::UNKNOWN);
    EXPECT_NEAR(p->GetDeformPoint({20, 8})->AnimationPosition().y, 48, 0.05f) << "the drawn dent sprang back too";
}

TEST(DeformablePlatform, MissingPresetsFallBackToTheOwnSpring) {
    TerrainScene w;
    auto* p = w.Make<DeformablePlatform>("Floor", {0, 0}, {240, 48}, [](DeformablePlatform& d) {
        d.SpringOptions = Presets(1);
        d.Frequency = 4;
    });
    w.Frames(1);
    ASSERT_TRUE(DashDown(*p, 20));
    EXPECT_FALSE(p->Deform(COLLISIONSIDE::RIGHT, Vec3{-24, 24, 0}, {0, 4}, false));  // preset 3
    EXPECT_EQ(p->Frequency, 4);
    EXPECT_TRUE(p->Reform(true));  // preset 2
    EXPECT_EQ(p->Frequency, 4);
}

TEST(DeformablePlatform, NoContactOrAPointOffTheGridChangesNothing) {
    TerrainScene w;
    DeformablePlatform* p = Floor(w, {0, 0}, {240, 48});
    for (IndexPoint2D i : {IndexPoint2D(-1, -1), IndexPoint2D(41, 8), IndexPoint2D(20, -3), IndexPoint2D(20, 9)})
        EXPECT_FALSE(p->Deform(COLLISIONSIDE::BOTTOM, Vec3{120, 72, 0}, i, false)) << i.ToString();
    EXPECT_FALSE(p->Deform(COLLISIONSIDE::UNKNOWN, Vec3{120, 72, 0}, {20, 8}, false));
    EXPECT_EQ(p->CurrentState(), DeformationState::SLEEP);
    for (const DeformPoint& d : p->DeformPoints()) EXPECT_EQ(d.StaticPosition(), d.OriginalPosition());
}

TEST(DeformablePlatform, SideDentsWalkTheColumnAndStopShortOfAnAttachedCorner) {
    TerrainScene w;
    // A ceiling resting on the wall's top anchors its top corners.
    w.Block("Ceiling", {0, 240}, {300, 40});
    auto* p = w.Make<DeformablePlatform>("Wall", {100, 0}, {48, 240}, [](DeformablePlatform& d) {
        d.SpringOptions = Presets();
        d.WallDeformRadius = 60;
    });
    w.Frames(1);
    ASSERT_FALSE(p->TopLeftCorner());
    ASSERT_TRUE(p->BottomLeftCorner());
    const int nr = p->RowCount();
    // A dash from the left near the top: the dent is moved to end a radius below the attached corner.
    const Vec3 hit = p->GetDeformPoint({0, nr - 2})->StaticPosition();
    ASSERT_TRUE(p->Deform(COLLISIONSIDE::RIGHT, hit + Vec3{-24, 0, 0}, {0, nr - 2}, false));
    EXPECT_EQ(p->CurrentDeformedSide(), COLLISIONSIDE::LEFT);
    EXPECT_EQ(Depth(*p, {0, nr}), 0) << "attached corner";
    EXPECT_GT(Depth(*p, {0, nr - 12}), 5) << "the dent's new centre, a radius below the corner";
    // The right face bulges out by as much as the left went in.
    EXPECT_NEAR(Depth(*p, {p->ColumnCount(), nr - 12}), Depth(*p, {0, nr - 12}), 1e-4);
}

TEST(DeformablePlatform, InstantDeformerDentsOnceAtLevelStartAndGoes) {
    TerrainScene w;
    w.scene.BeginBatch();
    Object* floorObject = w.Place("Floor", {0, 0}, {240, 48});
    floorObject->AddComponent<DeformablePlatform>()->SpringOptions = Presets();
    Object* marker = w.scene.CreateObject("Dent Here");
    marker->GetTransform().SetLocalPosition({120, 46, 0});
    marker->AddComponent<InstantDeformer>()->SideToDeform = COLLISIONSIDE::BOTTOM;
    w.scene.EndBatch();
    w.Frames(2);
    auto* p = floorObject->GetComponent<DeformablePlatform>();
    EXPECT_EQ(p->CurrentDeformedSide(), COLLISIONSIDE::TOP);
    EXPECT_NEAR(Depth(*p, {20, 8}), 10 * (1 - 2.0f / 90), 1e-3) << "centred on the marker, 2 below the surface";
    EXPECT_EQ(w.scene.FindObject("Dent Here"), nullptr);
}

TEST(DeformablePlatform, DumpNamesKindStateSideAndOutline) {
    TerrainScene w;
    DeformablePlatform* p = Floor(w, {0, 0}, {240, 48});
    ASSERT_TRUE(DashDown(*p, 20));
    StateDump root;
    w.engine.Dump(root);
    const std::string json = root.ToJson();
    EXPECT_NE(json.find("\"kind\": \"DeformablePlatform\""), std::string::npos) << json.substr(0, 400);
    EXPECT_NE(json.find("\"dentedSide\": \"TOP\""), std::string::npos);
    EXPECT_NE(json.find("\"state\": \"DEFORM\""), std::string::npos);
    EXPECT_NE(json.find("\"outline\""), std::string::npos);
}

}  // namespace
}  // namespace sq
