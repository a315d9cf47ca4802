// Settled soft terrain sleeps: its physics step, frame and outline calls
// leave the engine's lists, and a dent (the blob), a reset beam or a reform
// pulse reaching it wakes it to do exactly what it would have done awake.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Collider.h"
#include "terrain/DeformablePlatform.h"
#include "terrain/PlatformHighlighter.h"
#include "terrain/ReformPulseBehaviour.h"
#include "terrain/ResetShapeField.h"
#include "terrain_scene.h"

namespace sq {
namespace {

using testing_terrain::TerrainScene;

// Bit to look for in SleepingCalls(): set while the platform's physics step is off the engine's
// lists, clear while it still runs.
constexpr uint8_t kStep = Component::kPhysicsStepCall;

// The corner is the only thing that differs between floors. Four copies of one spring replace the
// default options, so every floor here settles alike within the frame counts the tests wait.
DeformablePlatform* Floor(TerrainScene& w, const char* name, Vec2 corner) {
    auto* p = w.Make<DeformablePlatform>(name, corner, {240, 48}, [](DeformablePlatform& d) {
        SpringIdentity quick;
        quick.Frequency = 3;
        quick.PercentageDecay = 0.05f;
        quick.TimeDecay = 0.3f;
        d.SpringOptions = std::vector<SpringIdentity>(4, quick);
    });
    p->GetObject().SetTag("DeformablePlatform");
    return p;
}

// Hits the top face, row RowCount() because points run from row 0 to RowCount() inclusive. The
// side passed is the one that strikes, BOTTOM, while the platform then reports its dented side as
// TOP. The impact point lies 24 units above the surface point.
bool DashDown(DeformablePlatform& p, int col) {
    const Vec3 surface = p.GetDeformPoint({col, p.RowCount()})->StaticPosition();
    return p.Deform(COLLISIONSIDE::BOTTOM, surface + Vec3{0, 24, 0}, {col, p.RowCount()}, false);
}

// Asks for both the state and the dropped physics step, so a platform that merely reports SLEEP
// while still being stepped does not pass.
bool Asleep(const DeformablePlatform& p) {
    return p.CurrentState() == DeformationState::SLEEP && (p.SleepingCalls() & kStep) != 0;
}

TEST(SleepingTerrain, ASettledPlatformSleepsAndADentWakesIt) {
    TerrainScene w;
    DeformablePlatform* p = Floor(w, "Floor", {0, 0});
    w.Frames(2);
    EXPECT_TRUE(Asleep(*p));
    EXPECT_TRUE(p->SleepingCalls() & Component::kFrameCall);

    ASSERT_TRUE(DashDown(*p, 20));
    // Read before another frame runs, so the waking has to happen inside Deform itself.
    EXPECT_EQ(p->SleepingCalls() & kStep, 0) << "a dent wakes the platform at once";
    w.Frames(1);
    EXPECT_EQ(p->CurrentState(), DeformationState::DEFORM);
    w.Frames(120);
    EXPECT_TRUE(Asleep(*p)) << "settled again";
    // Falling asleep keeps the dent: the side stays TOP until something reforms it.
    EXPECT_EQ(p->CurrentDeformedSide(), COLLISIONSIDE::TOP);
}

TEST(SleepingTerrain, ABeamOrAPulseReachingASleepingDentReformsIt) {
    TerrainScene w;
    DeformablePlatform* underBeam = Floor(w, "UnderBeam", {0, 0});
    // Far enough off that each trigger meets one floor only: the pulse spans x 1970 to 2270 at its
    // widest, and the first floor ends at 240.
    DeformablePlatform* pulsed = Floor(w, "Pulsed", {2000, 0});
    w.Frames(2);
    for (DeformablePlatform* p : {underBeam, pulsed}) ASSERT_TRUE(DashDown(*p, 20));
    w.Frames(120);
    for (DeformablePlatform* p : {underBeam, pulsed}) ASSERT_TRUE(Asleep(*p)) << p->GetObject().Name();

    // A beam switched on over the sleeping dent.
    w.scene.BeginBatch();
    Object* beam = w.Place("Beam", {140, 300}, {40, 290});
    // The half turn swings the box's positive offset to below and left of the beam's position,
    // down toward the floor.
    beam->GetTransform().SetLocalRotation(180);
    auto* box = beam->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->SetOffset({0.5f, 0.5f});
    beam->AddComponent<ResetShapeField>()->ResetPlatforms = true;
    w.scene.EndBatch();
    // A reform pulse let off beside the other one: its growing disc reforms what it meets.
    w.scene.BeginBatch();
    Object* disc = w.scene.CreateObject("Pulse");
    disc->GetTransform().SetPosition({2120, 80, 0});
    auto* pulse = disc->AddComponent<ReformPulseBehaviour>();
    pulse->CanReformPulse = false;
    pulse->MaxRadius = 150;
    pulse->PulseTime = 0.2f;
    w.scene.EndBatch();
    w.Frames(2);
    pulse->Pulse();
    w.Frames(20);

    for (DeformablePlatform* p : {underBeam, pulsed}) {
        // Sampled midway, while both floors are still springing back and so must be awake.
        EXPECT_TRUE(p->IsReforming()) << p->GetObject().Name();
        EXPECT_EQ(p->SleepingCalls() & kStep, 0) << p->GetObject().Name();
    }
    w.Frames(200);
    for (DeformablePlatform* p : {underBeam, pulsed}) {
        EXPECT_EQ(p->CurrentDeformedSide(), COLLISIONSIDE::UNKNOWN) << p->GetObject().Name();
        // Compared exactly, without a tolerance: a reform restores the original targets
        // themselves, not positions close to them.
        for (const DeformPoint& d : p->DeformPoints()) ASSERT_EQ(d.StaticPosition(), d.OriginalPosition());
        EXPECT_TRUE(Asleep(*p)) << p->GetObject().Name();
    }
}

}  // namespace
}  // namespace sq
