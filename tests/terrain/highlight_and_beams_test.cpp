// The outline highlighter, reset beams and the reform pulse on their own:
// a missing platform, corner rounding by cell size, intensity limits, the
// beam's length by its turn, and the pulse's cool-down.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "terrain/DeformablePlatform.h"
#include "terrain/PlatformHighlighter.h"
#include "terrain/ResetShapeField.h"
#include "terrain_scene.h"

namespace sq {
namespace {

using testing_terrain::TerrainScene;

TEST(PlatformHighlighter, WithoutADeformablePlatformItLogsOnceAndStaysOff) {
    LogCapture log;
    TerrainScene w;
    auto* h = w.scene.CreateObject("Lonely")->AddComponent<PlatformHighlighter>();
    // Running three frames instead of one means a message repeated every frame would push the
    // count above 1.
    w.Frames(3);
    int count = 0;
    for (const LogLine& l : log.Lines()) count += l.text == "[PlatformHighlight] DeformablePlatform not found.";
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(h->Initialized());
    EXPECT_FALSE(h->Enabled());
}

// The lone platform has no neighbour to anchor it, so all four corners are free and the expected
// total is four times the per-corner figure. At cell 6 a corner moves itself and two points along
// each of its two edges, 1 + 2 + 2 = 5, so 20 in all; at cell 24 just the 4 corners move.
TEST(PlatformHighlighter, FreeCornersAreRoundedWithinReachOfTheirCellSize) {
    struct Case {
        Vec2 size;
        int cellSize;
        int rounded;  // outline points per free corner moved onto the circle
    };
    // 240 x 48 gets cell 6 (points up to 2 cells from a corner), 480 x 480 cell 24 (the corner alone).
    for (const Case c : {Case{{240, 48}, 6, 5}, Case{{480, 480}, 24, 1}}) {
        TerrainScene w;
        w.scene.BeginBatch();
        Object* o = w.Place("Soft", {0, 0}, c.size);
        o->AddComponent<DeformablePlatform>();
        auto* h = o->AddComponent<PlatformHighlighter>();
        w.scene.EndBatch();
        w.Frames(2);
        ASSERT_TRUE(h->Initialized());
        EXPECT_EQ(o->GetComponent<DeformablePlatform>()->GridCellSize(), c.cellSize);
        int moved = 0;
        for (const PlatformHighlighter::OutlinePoint& p : h->Points()) {
            // A zero offset means the point is drawn where the platform has it, so the circle
            // check below does not apply to it.
            if (p.Offset == Vec3{}) continue;
            ++moved;
            // On the circle of radius 18 around the nearest corner's centre.
            const Vec3 drawn = p.Point->AnimationPosition() + p.Offset;
            // The platform's corner is at the origin, so each circle's centre lies 18 in from two
            // sides. For 240 x 48 that gives x 18 or 222 and y 18 or 30, picked by the half the
            // point falls in.
            const float cx = drawn.x < c.size.x / 2 ? 18 : c.size.x - 18, cy = drawn.y < c.size.y / 2 ? 18 : c.size.y - 18;
            EXPECT_NEAR(std::hypot(drawn.x - cx, drawn.y - cy), 18, 1e-3);
        }
        EXPECT_EQ(moved, 4 * c.rounded) << "cell " << c.cellSize;
    }
}

TEST(PlatformHighlighter, IntensityIsClampedAndZeroHidesTheOutline) {
    TerrainScene w;
    w.scene.BeginBatch();
    Object* o = w.Place("Soft", {0, 0}, {240, 48});
    o->AddComponent<DeformablePlatform>();
    auto* h = o->AddComponent<PlatformHighlighter>();
    w.scene.EndBatch();
    w.Frames(2);
    h->SetIntensity(1.5f);
    EXPECT_EQ(h->Intensity(), 1);
    EXPECT_TRUE(h->Line()->Enabled());
    // At full intensity the line carries the outline colour's own alpha, so asking for 1.5 must
    // not go beyond it.
    EXPECT_EQ(h->Line()->startColor.a, h->OutlineColor.a);
    h->SetIntensity(0);
    EXPECT_FALSE(h->Line()->Enabled());
    h->SetIntensity(-3);
    EXPECT_EQ(h->Intensity(), 0);
}

// The expected width is 20, half the beam's 40, when it stands upright or upside down, and the
// full 40 at either quarter turn. The side rays follow at 0.3 of that: 6 or 12.
TEST(ResetShapeField, TheBeamTakesItsLengthAlongItsTurn) {
    struct Case {
        float rotation;
        float height, width;
    };
    // A 40 x 300 beam; turned a quarter its length lies along x in the world.
    for (const Case c : {Case{0, 300, 20}, Case{90, 300, 40}, Case{-90, 300, 40}, Case{180, 300, 20}}) {
        TerrainScene w;
        w.scene.BeginBatch();
        Object* o = w.Place("Beam", {0, 0}, {40, 300});
        o->GetTransform().SetLocalRotation(c.rotation);
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        // The object is placed by its corner, so half a unit each way centres the box on the beam.
        box->SetOffset({0.5f, 0.5f});
        auto* beam = o->AddComponent<ResetShapeField>();
        w.scene.EndBatch();
        w.Frames(1);
        EXPECT_NEAR(beam->Height(), c.height, 1e-3) << c.rotation;
        EXPECT_NEAR(beam->Width(), c.width, 1e-3) << c.rotation;
        EXPECT_NEAR(beam->SideRayWidth, 0.3f * c.width, 1e-3) << c.rotation;
    }
}

TEST(ResetShapeField, ReformsADentedPlatformOnceAndPulsesAnUndentedOne) {
    TerrainScene w;
    auto* dented = w.Make<DeformablePlatform>("Dented", {0, 0}, {240, 48});
    auto* plain = w.Make<DeformablePlatform>("Plain", {400, 0}, {240, 48});
    for (DeformablePlatform* p : {dented, plain}) p->GetObject().SetTag("DeformablePlatform");
    // Beams shooting down onto each platform's middle.
    for (float x : {100.0f, 500.0f}) {
        w.scene.BeginBatch();
        // The half turn pivots on the placed corner, so the beam extends left and down from it:
        // for x = 100 it covers x 100 to 140 and y 300 down to 10, ending inside the 48-high
        // platform around its middle column at 120.
        Object* o = w.Place("Beam", {x + 40, 300}, {40, 290});
        o->GetTransform().SetLocalRotation(180);
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->SetOffset({0.5f, 0.5f});
        o->AddComponent<ResetShapeField>()->ResetPlatforms = true;
        w.scene.EndBatch();
    }
    w.Frames(1);
    // With 6-unit cells, column 20 of 40 and row 8 of 8 is the middle of the top edge, right under
    // the beam.
    const Vec3 surface = dented->GetDeformPoint({20, 8})->StaticPosition();
    ASSERT_TRUE(dented->Deform(COLLISIONSIDE::BOTTOM, surface + Vec3{0, 24, 0}, {20, 8}, false));
    w.Frames(1);
    EXPECT_TRUE(dented->IsReforming());
    EXPECT_TRUE(dented->InsideResetBeam);
    EXPECT_TRUE(plain->InsideResetBeam);
    // Both platforms are in a beam, but one without a dent has nothing to reform.
    EXPECT_FALSE(plain->IsReforming());
    // The beam keeps touching the platform all this time. The dented side clears only when the
    // reform's spring has finished, so a reform restarted on every frame could keep it from
    // reaching UNKNOWN.
    w.Frames(200);
    EXPECT_EQ(dented->CurrentDeformedSide(), COLLISIONSIDE::UNKNOWN);
    // Equality is exact because the target positions must return to the originals themselves, not
    // merely spring close to them.
    for (const DeformPoint& d : dented->DeformPoints()) EXPECT_EQ(d.StaticPosition(), d.OriginalPosition());
}

}  // namespace
}  // namespace sq
