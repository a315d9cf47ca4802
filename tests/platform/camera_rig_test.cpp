// The camera rig: what the player sees depends on it following smoothly,
// never showing a broken (NaN) view, easing sizes to where they were asked
// to go and coming back to rest after every shake.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "platform/CameraFollow.h"
#include "platform/CameraInfluenceTrigger.h"
#include "platform/CameraOverride.h"
#include "platform/CameraShake.h"
#include "platform/CameraShakePreset.h"
#include "platform/CameraZoomTrigger.h"
#include "platform/Collider.h"
#include "platform/Easing.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {
namespace {

// Checks the follow, size easing, override, shake and trigger areas of a camera by stepping them
// on a headless engine and reading the result back. The fixture puts the camera, the follow and
// the shake on one object, and their combined effect ends up in that object's transform and in the
// camera's orthographic size. The rig is in manual mode, so a plain engine frame leaves the view
// alone and a test decides when time passes by calling the rig's Step. Trigger tests need both
// clocks: an engine frame for the scene and its areas, then a rig step for the view.
constexpr float kDt = 1.0f / 60;

// Shared by the fixture and by the run-to-run test, which builds engines of its own; nothing is
// drawn, and saved data goes to a scratch folder.
EngineOptions Headless() {
    EngineOptions options;
    options.render = false;
    options.dataDir = ScratchFolder() + "/squidge-camera-rig-test";
    return options;
}

class CameraRigTest : public ::testing::Test {
protected:
    // The engine has to be declared before the scene reference, which is bound from it during
    // member initialisation. The raw pointers below point at components that live in that scene,
    // so they are good only as long as the engine is.
    Engine engine{Headless()};
    Scene& scene = engine.GetScene();
    Camera* camera = nullptr;
    CameraFollow* rig = nullptr;
    CameraShake* shaker = nullptr;

    void SetUp() override {
        scene.BeginBatch();
        Object* o = scene.CreateObject("Main Camera");
        o->SetTag("MainCamera");
        // The depth of -100 is a marker as well: a later test checks that moving the view leaves
        // it as it was.
        o->GetTransform().SetLocalPosition({0, 0, -100});
        camera = o->AddComponent<Camera>();
        rig = o->AddComponent<CameraFollow>();
        rig->ManualStepping = true;
        shaker = o->AddComponent<CameraShake>();
        scene.EndBatch();
    }

    // A bare object at depth 0 with nothing but its transform, which is all a follow target needs.
    // The scene owns it.
    Object* Point(const std::string& name, Vec2 at) {
        Object* o = scene.CreateObject(name);
        o->GetTransform().SetLocalPosition({at.x, at.y, 0});
        return o;
    }
    // Reads the transform, not the followed point, so a running shake or override shows up in it
    // too.
    Vec2 View() const { return rig->GetTransform().Position().xy(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) rig->Step(kDt);
    }
};

// ---- following ----

struct WalkCase {
    const char* what;
    float smoothness;  // seconds
    Vec2 velocity;     // units/s of the target
};

class FollowWalk : public CameraRigTest, public ::testing::WithParamInterface<WalkCase> {};

// A target walking at constant speed is trailed by about speed x smoothing,
// never overtaken, and both axes keep their own lag.
TEST_P(FollowWalk, TrailsTheTargetByItsSmoothing) {
    // One smoothing value drives both axes, so the differing velocities alone tell the two lags
    // apart.
    const WalkCase c = GetParam();
    rig->HorizontalFollowSmoothness = c.smoothness;
    rig->VerticalFollowSmoothness = c.smoothness;
    Object* walker = Point("walker", {0, 0});
    rig->AddTarget(walker->GetTransform());
    // 240 frames are 4 s, eight times the longest smoothing of 0.5 s, so the lag has levelled off
    // by the time it is measured after the loop.
    for (int i = 0; i < 240; ++i) {
        // The target moves before the rig steps, so the lag is what remains after the camera has
        // reacted to this frame's position. With no smoothing it should be about zero.
        walker->GetTransform().Translate(Vec3(c.velocity * kDt));
        rig->Step(kDt);
        const Vec2 lag = walker->GetTransform().Position().xy() - View();
        ASSERT_TRUE(IsFinite(View()));
        for (float axis : {0.0f, 1.0f}) {
            const float v = axis == 0 ? c.velocity.x : c.velocity.y;
            const float l = axis == 0 ? lag.x : lag.y;
            // Multiplying by the sign of the velocity makes trailing positive in either direction:
            // a target moving at -200 with the camera behind it has a negative lag, and the
            // product is positive.
            EXPECT_GE(l * Sign(v), -1e-3f) << c.what << ": ahead of the target at frame " << i;
            // For 300 units/s and 0.15 s the limit is 300 x 0.15 x 1.02 + 0.01 = 45.91. An axis
            // with no velocity may stray by 0.01 at most.
            EXPECT_LE(std::fabs(l), std::fabs(v) * c.smoothness * 1.02f + 1e-2f) << c.what << " frame " << i;
        }
    }
    // Settled: the lag is the speed times the smoothing (a critically damped
    // follow), less up to a frame's travel because the goal moves in steps.
    const Vec2 lag = walker->GetTransform().Position().xy() - View();
    // For 300 units/s and 0.15 s the expected lag is 45, give or take 300 x (0.003 + 1/60) + 0.01,
    // about 5.9; the frame's travel of 5 makes up most of that.
    EXPECT_NEAR(lag.x, c.velocity.x * c.smoothness, std::fabs(c.velocity.x) * (c.smoothness * 0.02f + kDt) + 1e-2f);
    EXPECT_NEAR(lag.y, c.velocity.y * c.smoothness, std::fabs(c.velocity.y) * (c.smoothness * 0.02f + kDt) + 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Walks, FollowWalk,
                         ::testing::Values(WalkCase{"locked on", 0, {300, 0}}, WalkCase{"brisk", 0.15f, {300, 0}},
                                           WalkCase{"lazy diagonal", 0.5f, {-200, 120}},
                                           WalkCase{"falling", 0.25f, {0, -900}}));

TEST_F(CameraRigTest, AxisWithFollowingOffStaysWhereItIs) {
    rig->HorizontalFollowSmoothness = 0;
    rig->VerticalFollowSmoothness = 0;
    rig->FollowVertical = false;
    Object* t = Point("t", {100, 400});
    rig->AddTarget(t->GetTransform());
    Steps(3);
    // Without smoothing a step lands exactly on the goal, so equality can be asked for. The height
    // is still the 0 the camera started from, not the target's 400.
    EXPECT_EQ(View(), (Vec2{100, 0}));
    rig->FollowVertical = true;
    Steps(1);
    EXPECT_EQ(View(), (Vec2{100, 400}));
}

TEST_F(CameraRigTest, InfluencesWeighEachAxisSeparately) {
    rig->HorizontalFollowSmoothness = 0;
    rig->VerticalFollowSmoothness = 0;
    Object* a = Point("a", {0, 0});
    Object* b = Point("b", {100, 300});
    rig->AddTarget(a->GetTransform(), 1, 1);
    // Each axis is a weighted mean with its own weights: sideways (0 x 1 + 100 x 3) / 4 = 75,
    // vertically (0 x 1 + 300 x 0) / 1 = 0.
    rig->AddTarget(b->GetTransform(), 3, 0);  // pulls only sideways
    Steps(1);
    EXPECT_NEAR(View().x, 75, 1e-3f);
    EXPECT_NEAR(View().y, 0, 1e-3f);

    // An offset moves the point a target stands for.
    rig->AddTarget(a->GetTransform(), 1, 1, 0, {0, 40});
    // The second target has no vertical weight and so does not dilute the offset: the mean is 40 x
    // 1 / 1.
    Steps(1);
    EXPECT_NEAR(View().y, 40, 1e-3f);
}

TEST_F(CameraRigTest, InfluenceChangesFadeOverTheirDuration) {
    Object* a = Point("a", {0, 0});
    Object* b = Point("b", {100, 0});
    rig->AddTarget(a->GetTransform());
    // The last argument is the fade time in seconds. The new target starts at no influence and
    // gains it only as the rig is stepped.
    rig->AddTarget(b->GetTransform(), 1, 1, 1.0f);
    Vec2 influence;
    ASSERT_TRUE(rig->TargetInfluence(b->GetTransform(), influence));
    EXPECT_EQ(influence, (Vec2{0, 0}));
    // Half of the one-second fade. The tolerance of 0.02 leaves room for one step, which is worth
    // 1/60 or about 0.017.
    Steps(30);
    ASSERT_TRUE(rig->TargetInfluence(b->GetTransform(), influence));
    EXPECT_NEAR(influence.x, 0.5f, 0.02f);
    // This makes 61 steps where 60 fill the second; the spare one keeps rounding in the summed
    // time from leaving the fade just short of its end.
    Steps(31);
    ASSERT_TRUE(rig->TargetInfluence(b->GetTransform(), influence));
    EXPECT_EQ(influence, (Vec2{1, 1}));

    // With no duration given the new weights hold at once, before any step.
    rig->AdjustTargetInfluence(b->GetTransform(), 0.25f, 2, 0);
    ASSERT_TRUE(rig->TargetInfluence(b->GetTransform(), influence));
    EXPECT_EQ(influence, (Vec2{0.25f, 2}));

    // Removing over a duration keeps the target, fading, until the end.
    rig->RemoveTarget(b->GetTransform(), 0.5f);
    // A target on its way out no longer counts as present, yet it still occupies a place and pulls
    // on the view while it fades. Code that needs to know whether the view is free of it has to
    // look at the count.
    EXPECT_FALSE(rig->HasTarget(b->GetTransform()));
    EXPECT_EQ(rig->TargetCount(), 2);
    Steps(31);
    EXPECT_EQ(rig->TargetCount(), 1);
    EXPECT_TRUE(rig->HasTarget(a->GetTransform()));

    // Adding a target again only re-weights it.
    rig->AddTarget(a->GetTransform(), 2, 2);
    EXPECT_EQ(rig->TargetCount(), 1);
}

TEST_F(CameraRigTest, WithoutTargetsOrAfterAnInstantMoveTheViewHoldsStill) {
    Object* t = Point("t", {500, 500});
    rig->AddTarget(t->GetTransform());
    Steps(20);
    // The earlier steps set the view moving toward the target. Both the target and any leftover
    // motion must be gone, since the loop asks for the exact position from its first step on.
    rig->RemoveAllTargets();
    rig->MoveCameraInstantly({-40, 60});
    for (int i = 0; i < 60; ++i) {
        t->GetTransform().Translate({10, 0, 0});
        rig->Step(kDt);
        ASSERT_EQ(View(), (Vec2{-40, 60})) << "frame " << i;
    }
    EXPECT_EQ(rig->GetTransform().Position().z, -100);  // the depth is never touched
}

TEST_F(CameraRigTest, CenterOnTargetsJumpsAndLeavesNoSmoothingBehind) {
    Object* t = Point("t", {300, -200});
    rig->AddTarget(t->GetTransform());
    // The jump happens in the call itself. The steps after it would reveal leftover smoothing
    // velocity as a drift away from the target.
    rig->CenterOnTargets();
    EXPECT_EQ(View(), (Vec2{300, -200}));
    Steps(10);
    EXPECT_NEAR(View().x, 300, 1e-3f);
    EXPECT_NEAR(View().y, -200, 1e-3f);
}

// A placement by other code (a level reset putting the camera somewhere)
// becomes the followed point, instead of being undone by the next step.
TEST_F(CameraRigTest, SomebodyElseMovingTheCameraIsRespected) {
    // The rig runs once first, so the outside move comes after it has already been at work. It has
    // no targets, so nothing else pulls the view away from the new place.
    Steps(1);
    rig->GetTransform().SetPosition({250, 80, -100});
    Steps(5);
    EXPECT_EQ(View(), (Vec2{250, 80}));
}

TEST_F(CameraRigTest, DestroyedTargetsAreDroppedAndTheViewStays) {
    rig->HorizontalFollowSmoothness = 0;
    rig->VerticalFollowSmoothness = 0;
    Object* t = Point("t", {90, 10});
    rig->AddTarget(t->GetTransform());
    Steps(1);
    scene.Destroy(t);
    // The rig is stepped after its target has been destroyed, so it must notice the loss before
    // reading the target's position. The last view is kept rather than falling back to the origin.
    Steps(3);
    EXPECT_EQ(rig->TargetCount(), 0);
    EXPECT_EQ(View(), (Vec2{90, 10}));
}

TEST_F(CameraRigTest, ManualRigMovesOnlyWhenStepped) {
    Object* t = Point("t", {400, 0});
    rig->AddTarget(t->GetTransform());
    for (int i = 0; i < 10; ++i) engine.Step(kDt);
    EXPECT_EQ(View(), (Vec2{0, 0}));
    // The flag can be changed while running: from here on the same engine frames that did nothing
    // before move the view.
    rig->ManualStepping = false;
    for (int i = 0; i < 10; ++i) engine.Step(kDt);
    EXPECT_GT(View().x, 100);
}

// ---- view size ----

class SizeEase : public CameraRigTest, public ::testing::WithParamInterface<EaseType> {};

TEST_P(SizeEase, ReachesItsTargetMonotonicallyAndStaysThere) {
    camera->orthographicSize = 540;
    rig->ChangeSize(300, 1.0f, GetParam());
    EXPECT_TRUE(rig->ChangingSize());
    float last = camera->orthographicSize;
    // 59 steps stop one short of the full second, so the change is still running throughout the
    // loop; the two steps after it carry it past the end. The small tolerances absorb rounding
    // only.
    for (int i = 0; i < 59; ++i) {
        rig->Step(kDt);
        ASSERT_LE(camera->orthographicSize, last + 1e-4f);
        ASSERT_GT(camera->orthographicSize, 300 - 1e-4f);
        last = camera->orthographicSize;
    }
    Steps(2);
    EXPECT_FALSE(rig->ChangingSize());
    EXPECT_EQ(camera->orthographicSize, 300);
    // Once done the rig leaves the size to others.
    camera->orthographicSize = 700;
    // Were the finished change still applied, these steps would pull the size back to 300.
    Steps(3);
    EXPECT_EQ(camera->orthographicSize, 700);
}

// Each curve here has to stay between start and end. One that overshoots would dip below 300 and
// break the lower bound of the test.
INSTANTIATE_TEST_SUITE_P(Eases, SizeEase,
                         ::testing::Values(EaseType::Linear, EaseType::QuadIn, EaseType::QuadOut, EaseType::QuadInOut,
                                           EaseType::CubicIn, EaseType::CubicOut, EaseType::CubicInOut,
                                           EaseType::SineIn, EaseType::SineOut, EaseType::SineInOut));

TEST_F(CameraRigTest, SymmetricEaseIsHalfwayAtHalfTimeAndZeroDurationIsImmediate) {
    camera->orthographicSize = 540;
    rig->ChangeSize(300, 1.0f, EaseType::QuadInOut);
    Steps(30);
    // 30 steps are half the second, and a symmetric curve is at one half there: (540 + 300) / 2 =
    // 420.
    EXPECT_NEAR(camera->orthographicSize, 420, 0.5f);
    // With no duration the size is set within the call, without a step.
    rig->ChangeSize(800, 0);
    EXPECT_EQ(camera->orthographicSize, 800);

    LogCapture log;
    // A negative size and a NaN are each refused with one warning, and the current size is kept.
    rig->ChangeSize(-5, 1);
    rig->ChangeSize(std::nanf(""), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(camera->orthographicSize, 800);
}

// ---- override ----

TEST_F(CameraRigTest, OverrideHoldsPositionAndSizeThenGlidesBack) {
    auto* over = rig->GetObject().AddComponent<CameraOverride>();
    // Switched off at first, so that it is the call to Override below that takes hold of the view.
    over->SetEnabled(false);
    over->ReleaseDuration = 0.5f;
    camera->orthographicSize = 540;
    Object* t = Point("t", {0, 0});
    rig->AddTarget(t->GetTransform());
    rig->CenterOnTargets();

    over->Override({1000, 500, 7}, 200);
    for (int i = 0; i < 30; ++i) {
        // The target walks on while the override holds: 30 frames of 5 units bring it to 150,
        // where the view is expected to end up after the release.
        t->GetTransform().Translate({5, 0, 0});
        rig->Step(kDt);
        ASSERT_EQ(View(), (Vec2{1000, 500}));
        ASSERT_EQ(camera->orthographicSize, 200);
    }
    over->Release();
    rig->Step(kDt);
    // No jump: one step after the release the view is still near the override.
    EXPECT_GT(View().x, 900);
    EXPECT_LT(camera->orthographicSize, 540);
    // 3 s cover the half-second release and leave time for the follow to settle on the target.
    Steps(180);
    EXPECT_NEAR(View().x, 150, 0.5f);
    // The size from before the override comes back, though the test never sets it again.
    EXPECT_EQ(camera->orthographicSize, 540);
}

// ---- shakes ----

struct ShakeCase {
    const char* what;
    ShakeSettings settings;
    // Seconds per step. The cases run from 0.001 to 0.4, since a shake has to end properly both
    // over many tiny steps and when a single step swallows most of it.
    float dt;
};

class ShakeRuns : public CameraRigTest, public ::testing::WithParamInterface<ShakeCase> {};

// Whatever the values, every frame of a shake is a finite view near the
// follow point, and the view ends exactly back on it.
TEST_P(ShakeRuns, StaysFiniteAndEndsBackOnTheFollowPoint) {
    const ShakeCase c = GetParam();
    Object* t = Point("t", {120, 80});
    rig->AddTarget(t->GetTransform());
    rig->CenterOnTargets();
    shaker->Shake(c.settings);
    // The stronger axis limits the reach. The factor 1.4143 used below is just over the square
    // root of 2, for both axes at full strength together: 15 on each gives a distance of about
    // 21.21 against a limit of about 21.22.
    const float reach = std::max(std::fabs(c.settings.Strength.x), std::fabs(c.settings.Strength.y)) + 1e-3f;
    // Rounded up, plus two spare steps, so the shake is surely over: 0.5 s in steps of 0.4 s gives
    // 2 + 2 = 4.
    const int frames = static_cast<int>(std::ceil(c.settings.Duration / c.dt)) + 2;
    for (int i = 0; i < frames; ++i) {
        rig->Step(c.dt);
        ASSERT_TRUE(IsFinite(rig->GetTransform().Position())) << c.what << " frame " << i;
        ASSERT_TRUE(std::isfinite(rig->GetTransform().Rotation())) << c.what;
        ASSERT_LE(Vec2::Distance(View(), {120, 80}), reach * 1.4143f) << c.what << " frame " << i;
    }
    EXPECT_FALSE(shaker->Shaking()) << c.what;
    // Exact equality, because any remainder left by a shake would add up over a game with many of
    // them.
    EXPECT_EQ(View(), (Vec2{120, 80})) << c.what;
    EXPECT_EQ(rig->GetTransform().Rotation(), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Shakes, ShakeRuns,
    ::testing::Values(
        ShakeCase{"dash into a wall", {0.05f, {15, 15}, 10, 0.8f, 0, {}, 0.01f}, kDt},
        ShakeCase{"death, shorter than a frame", {0.02f, {0, 5}, 16, 0, 0, {0, 0, 10}, 0.165f}, kDt},
        ShakeCase{"critter, long and round", {0.4f, {10, 10}, 14, 0.8f, 0, {}, 1}, kDt},
        ShakeCase{"no vibrato", {0.3f, {8, 3}, 0, 2, 45, {}, -1}, kDt},
        ShakeCase{"absurd vibrato", {0.3f, {8, 8}, 2000000000, 1, 0, {0, 0, 5}, 0.5f}, kDt},
        ShakeCase{"a long stalled frame", {0.5f, {20, 20}, 12, 0.8f, 0, {}, 0}, 0.4f},
        ShakeCase{"tiny frames", {0.1f, {2.5f, 2.5f}, 12, 0.8f, 0, {}, 0}, 0.001f}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, and the
        // names must differ. "no vibrato" becomes "no_vibrato".
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(CameraRigTest, ShakeStartingIsRaisedOncePerShakeThatRuns) {
    int raised = 0;
    shaker->ShakeStarting.Subscribe([&] { ++raised; });
    // The event is raised inside the call, so no step is needed before counting.
    shaker->Shake(0.1f, {5, 5}, 10, 0.5f, 0, {}, 0);
    EXPECT_EQ(raised, 1);

    LogCapture log;
    // One bad value in the duration, the strength or the rotation is enough to refuse the whole
    // shake, with a warning and without raising the event.
    shaker->Shake(std::nanf(""), {5, 5}, 10, 0.5f, 0, {}, 0);
    shaker->Shake(0.1f, {INFINITY, 5}, 10, 0.5f, 0, {}, 0);
    shaker->Shake(0.1f, {5, 5}, 10, 0.5f, 0, {0, 0, std::nanf("")}, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    shaker->Shake(0, {5, 5}, 10, 0.5f, 0, {}, 0);    // no time
    shaker->Shake(0.1f, {0, 0}, 10, 0.5f, 0, {}, 0);  // no movement
    EXPECT_EQ(raised, 1);
}

TEST_F(CameraRigTest, OverlappingShakesAddUpAndStopTogether) {
    // With no randomness and the same angle all six swing together, so their offsets add instead
    // of cancelling. One alone reaches 5 units at most.
    for (int i = 0; i < 6; ++i) shaker->Shake(1.0f, {5, 5}, 4, 0, 0, {}, 1);
    Steps(5);
    EXPECT_TRUE(shaker->Shaking());
    EXPECT_GT(View().x, 5);  // more than one shake's reach: they add
    shaker->StopShaking();
    // The step after stopping puts the view back on the follow point, which is the origin because
    // there are no targets.
    Steps(1);
    EXPECT_EQ(View(), (Vec2{0, 0}));
}

TEST_F(CameraRigTest, PresetsByNumberAndByName) {
    auto add = [&](const char* name, float angle) {
        // Presets are components on children of the rig's object, and the shaker finds them there.
        // Their numbers follow the order of creation here: 0 for "OffsetDown", 1 for "OffsetUp".
        Object* o = scene.CreateObject(name, &rig->GetObject());
        auto* p = o->AddComponent<CameraShakePreset>();
        p->PresetName = name;
        p->Duration = 0.2f;
        p->Strength = {0, 10};
        // One swing and no randomness give a single push along the initial angle, which is in
        // degrees: 90 points up, 270 down.
        p->Vibrato = 1;
        p->Randomness = 0;
        p->InitialAngle = angle;
        p->Smoothness = 1;
    };
    add("OffsetDown", 270);
    add("OffsetUp", 90);
    EXPECT_EQ(shaker->PresetCount(), 2);

    // "OffsetDown": one dip straight down and back.
    ASSERT_TRUE(shaker->ShakePreset("OffsetDown"));
    float lowest = 0;
    // 14 steps are about 0.23 s, a little more than the 0.2 s of the preset, so the view is back
    // at rest afterwards.
    for (int i = 0; i < 14; ++i) {
        rig->Step(kDt);
        EXPECT_NEAR(View().x, 0, 1e-4f);
        EXPECT_LE(View().y, 1e-4f);
        lowest = std::min(lowest, View().y);
    }
    EXPECT_LT(lowest, -9);
    EXPECT_EQ(View(), (Vec2{0, 0}));

    ASSERT_TRUE(shaker->ShakePreset(1));  // OffsetUp
    // Half of the 0.2 s in one step, which is where the single swing peaks at its full strength of
    // 10.
    rig->Step(0.1f);
    EXPECT_NEAR(View().y, 10, 1e-3f);

    LogCapture log;
    // A number past the end, a negative one and an unknown name each return false and log one
    // warning.
    EXPECT_FALSE(shaker->ShakePreset(7));
    EXPECT_FALSE(shaker->ShakePreset(-1));
    EXPECT_FALSE(shaker->ShakePreset("Sideways"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(CameraRigTest, ShakesAreTheSameRunToRun) {
    auto run = [] {
        Engine e(Headless());
        // The shake has randomness in it, so the paths can agree only if its random numbers come
        // from the engine's own seeded generator.
        e.GetRandom().Seed(7);
        Object* o = e.GetScene().CreateObject("cam");
        o->AddComponent<Camera>();
        auto* r = o->AddComponent<CameraFollow>();
        r->ManualStepping = true;
        auto* s = o->AddComponent<CameraShake>();
        s->Shake(0.5f, {10, 10}, 12, 0.8f, 0, {}, 0.3f);
        std::vector<Vec2> path;
        for (int i = 0; i < 30; ++i) {
            r->Step(kDt);
            path.push_back(o->GetTransform().Position().xy());
        }
        return path;
    };
    // Compared without tolerance. Each run has its own engine and the two may be evaluated in
    // either order, so neither may depend on something the other left behind.
    EXPECT_EQ(run(), run());
}

// ---- trigger areas ----

class CameraTriggerTest : public CameraRigTest {
protected:
    Object* visitor = nullptr;

    // A 100 x 100 trigger area with its corner at `corner`, placed the way
    // levels place rectangles (scaled unit box).
    template <class T>
    T* Area(Vec2 corner) {
        scene.BeginBatch();
        Object* o = scene.CreateObject("area");
        o->GetTransform().SetLocalPosition({corner.x, corner.y, 0});
        o->GetTransform().SetLocalScale({100, 100, 1});
        auto* box = o->AddComponent<BoxCollider>();
        // The box is one unit, scaled by 100, and its offset of half a unit moves its centre off
        // the corner: a corner at (400, 0) gives an area from 400 to 500 across with its centre at
        // (450, 50).
        box->size = {1, 1};
        box->offset = {0.5f, 0.5f};
        box->isTrigger = true;
        T* area = o->AddComponent<T>();
        scene.EndBatch();
        return area;
    }
    Object* Visitor(const std::string& tag) {
        Object* o = scene.CreateObject("visitor");
        o->SetTag(tag);
        // Starts outside the areas these tests build, so the first move into one counts as
        // entering it.
        o->GetTransform().SetLocalPosition({-500, 0, 0});
        o->AddComponent<BoxCollider>()->size = {10, 10};
        return o;
    }
    // Jumps to the point, then lets frames pass there. A test whose area works over a duration
    // must pass enough frames to cover it, as the default of 3 is only 0.05 s.
    void MoveTo(Object* o, Vec2 p, int frames = 3) {
        o->GetTransform().SetPosition({p.x, p.y, 0});
        for (int i = 0; i < frames; ++i) {
            // The engine frame comes first so that the area can react to the visitor, and the rig
            // step then applies that reaction to the view. The rig is manual, so without the
            // second call the size and position would stay put.
            engine.Step(kDt);
            rig->Step(kDt);
        }
    }
};

TEST_F(CameraTriggerTest, ZoomAreaEasesTheSizeAndRestoresOnExit) {
    camera->orthographicSize = 540;
    auto* zoom = Area<CameraZoomTrigger>({0, 0});
    zoom->TargetZoom = 360;
    zoom->Duration = 0.5f;
    zoom->RestoreOnExit = true;
    Object* player = Visitor("Player");
    // 40 frames are about 0.67 s, enough for the half-second change; the way out below needs the
    // same.
    MoveTo(player, {50, 50}, 40);
    EXPECT_TRUE(zoom->Inside());
    EXPECT_EQ(camera->orthographicSize, 360);
    MoveTo(player, {500, 50}, 40);
    EXPECT_FALSE(zoom->Inside());
    EXPECT_EQ(camera->orthographicSize, 540);
}

TEST_F(CameraTriggerTest, OnlyTheTaggedVisitorCountsAndAnOffAreaIgnoresIt) {
    camera->orthographicSize = 540;
    auto* zoom = Area<CameraZoomTrigger>({0, 0});
    zoom->TargetZoom = 360;
    // An immediate change lets the default 3 frames suffice, so a size still at 540 means the
    // visitor was ignored and not that the change was under way.
    zoom->Duration = 0;
    Object* other = Visitor("Untagged");
    MoveTo(other, {50, 50});
    EXPECT_EQ(camera->orthographicSize, 540);

    zoom->Toggle(false);
    Object* player = Visitor("Player");
    MoveTo(player, {50, 50});
    EXPECT_EQ(camera->orthographicSize, 540);
    // The player leaves before the area is switched on again, so that the next move is a fresh
    // entry.
    MoveTo(player, {500, 50});
    zoom->Toggle(true);
    MoveTo(player, {50, 50});
    EXPECT_EQ(camera->orthographicSize, 360);
}

TEST_F(CameraTriggerTest, InfluenceAreaPullsTowardItsCentreWhileInside) {
    rig->HorizontalFollowSmoothness = 0;
    rig->VerticalFollowSmoothness = 0;
    Object* player = Visitor("Player");
    rig->AddTarget(player->GetTransform());
    auto* pull = Area<CameraInfluenceTrigger>({400, 0});
    pull->InfluenceH = 1;
    pull->InfluenceV = 0;
    pull->Duration = 0.25f;
    EXPECT_EQ(pull->FocusPoint(), (Vec2{450, 50}));

    // Half a second covers the quarter-second fade, so both weigh 1 sideways: (410 + 450) / 2 =
    // 430. The vertical influence of 0 leaves the height to the player alone.
    MoveTo(player, {410, 10}, 30);
    EXPECT_EQ(rig->TargetCount(), 2);
    // Half way between the player and the area's centre sideways, on the player vertically.
    EXPECT_NEAR(View().x, 430, 1e-2f);
    EXPECT_NEAR(View().y, 10, 1e-2f);

    // Leaving fades the area's pull out, and its target is dropped from the count only once that
    // is done.
    MoveTo(player, {1000, 10}, 30);
    EXPECT_EQ(rig->TargetCount(), 1);
    EXPECT_NEAR(View().x, 1000, 1e-2f);
}

TEST_F(CameraRigTest, DumpShowsPositionAndSize) {
    camera->orthographicSize = 480;
    rig->MoveCameraInstantly({12, 34});
    StateDump root;
    engine.Dump(root);
    // The argument -1 asks for JSON without line breaks or spaces, which the searched texts below
    // rely on.
    const std::string json = root.ToJson(-1);
    EXPECT_NE(json.find("\"camera\":{"), std::string::npos) << json;
    EXPECT_NE(json.find("\"position\":[12.0,34.0]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"size\":480.0"), std::string::npos) << json;
}

TEST(SmoothDampTest, StableForAnyStepAndNeverOvershootsAResting) {
    for (float dt : {0.001f, 1.0f / 60, 0.25f, 5.0f}) {
        float x = 0, v = 0;
        // Sized for the smallest step: 2000 x 0.001 s is 2 s, nearly seven times the smoothing of
        // 0.3 s, enough to come within 0.01 of the goal.
        for (int i = 0; i < 2000; ++i) {
            // The velocity is passed by reference and carries over from call to call; starting it
            // anew each time would lose the motion built up so far.
            x = SmoothDamp(x, 100, v, 0.3f, dt);
            ASSERT_TRUE(std::isfinite(x));
            ASSERT_LE(x, 100 + 1e-3f) << "dt " << dt;
        }
        EXPECT_NEAR(x, 100, 1e-2f) << "dt " << dt;
    }
}

}  // namespace
}  // namespace sq
