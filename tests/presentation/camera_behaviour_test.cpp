// The game's camera on a real blob: following it as it walks, holding still
// when told to, shaking (with the device buzz the settings allow), the
// add-targets areas and the small camera helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ScratchFolder.h"
#include "character/Character2DPhysics.h"
#include "character/CharacterBehaviour.h"
#include "character/CharacterCollisionManager.h"
#include "character/CharacterInput.h"
#include "core/GameActions.h"
#include "platform/CameraFollow.h"
#include "platform/CameraInfluenceTrigger.h"
#include "platform/CameraOverride.h"
#include "platform/CameraShake.h"
#include "platform/CameraZoomTrigger.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefabs.h"
#include "platform/Preferences.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Vibrator.h"
#include "presentation/BlackOverlayCamera.h"
#include "presentation/CameraAddTargetsTrigger.h"
#include "mechanisms/MovingLaserResetHelper.h"
#include "presentation/CameraBehaviour.h"
#include "presentation/FollowCam.h"
#include "presentation/MusicManager.h"
#include "presentation/SetCameraView.h"

namespace sq {
namespace {

// Runs the MainCamera prefab against a real player prefab on a flat level and checks where the
// view ends up, how large it is and what the phone buzzes. The fixture loads level, player and
// camera, and its helpers walk the blob and step the engine frame by frame. Most following tests
// first focus the camera on the player, which snaps the view onto the anchor, so that later
// differences come from the behaviour under test. The shared timing constants give the expected
// trailing distance: 300 units/s times 0.25 s is 75 units. Parameterised and derived fixtures add
// vibration settings, trigger holders and an add-targets area.
constexpr float kDt = 1.0f / 60;
constexpr float kFloor = 100;        // ground height of the blob fixtures
constexpr float kWalkSpeed = 300;    // units/s
constexpr float kSmoothH = 0.25f;    // the MainCamera prefab's follow smoothness, seconds

// Holds the engine and raw pointers into its scene. The pointers are filled by Load and
// MakeCamera, so a test must call Load before it touches them, and a test that destroys the camera
// object must call MakeCamera before using behaviour, rig or camera again.
class CameraScenario : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    Character2DPhysics* physics = nullptr;
    CameraBehaviour* behaviour = nullptr;
    CameraFollow* rig = nullptr;
    Camera* camera = nullptr;

    // The flat blob fixture with the player at x 300 and the game's camera.
    // Unless `wholePlayer`, the player's behaviour, input and collision
    // dispatch are off and the tests steer its physics directly.
    void Load(bool cameraFirst = false, bool wholePlayer = false) {
        EngineOptions options;
        // Nothing needs drawing here, because the tests read positions, sizes, counters and log
        // lines straight from the components.
        options.render = false;
        options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
        options.dataDir = ScratchFolder() + "/squidge-camera-test";
        engine = std::make_unique<Engine>(options);
        // The data folder has the same name for the whole fixture, so saved preferences are wiped
        // first. A leftover "Vibrate" value would otherwise decide the case that expects the key
        // to be absent.
        engine->GetPrefs().DeleteAll();
        const auto loaded = engine->LoadSceneNow(SQUIDGE_FIXTURES "/blob/levels/flat.tmj");
        // A fatal assertion in a helper ends only the helper, not the test that called it. The
        // test goes on to its next line with whatever pointers were set by then.
        ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
        if (cameraFirst) MakeCamera();
        auto player = InstantiatePrefab(SQUIDGE_SOURCE_DIR "/assets", "Player", engine->GetScene(), nullptr,
                                        {300, kFloor, 0});
        ASSERT_TRUE(player.ok()) << player.error().Describe();
        physics = player.value()->GetComponent<Character2DPhysics>();
        // With these three off, nothing but Walk sets the horizontal speed, so the trailing
        // distance can be predicted. The physics stays on because the camera is stepped from its
        // update.
        if (!wholePlayer) {
            if (auto* c = player.value()->GetComponent<CharacterBehaviour>()) c->SetEnabled(false);
            if (auto* c = player.value()->GetComponent<CharacterInput>()) c->SetEnabled(false);
            if (auto* c = player.value()->GetComponent<CharacterCollisionManager>()) c->SetEnabled(false);
        }
        if (!cameraFirst) MakeCamera();
    }
    // Also serves to replace a destroyed camera, since it overwrites all three camera pointers.
    // The camera starts at x 0 and depth 0, away from the player at x 300, and that depth is what
    // the following tests expect to find unchanged.
    void MakeCamera() {
        auto made = InstantiatePrefab(SQUIDGE_SOURCE_DIR "/assets", "MainCamera", engine->GetScene(), nullptr,
                                      {0, 500, 0});
        ASSERT_TRUE(made.ok()) << made.error().Describe();
        behaviour = made.value()->GetComponent<CameraBehaviour>();
        rig = made.value()->GetComponent<CameraFollow>();
        camera = made.value()->GetComponent<Camera>();
        ASSERT_TRUE(behaviour && rig && camera);
    }

    // Walks at vx while grounded, as the input would; `each` runs after every frame.
    template <class Fn>
    void Walk(int frames, float vx, Fn&& each) {
        for (int i = 0; i < frames; ++i) {
            // The velocity is renewed before the step and only on the ground. In the air it is
            // left alone, since writing {vx, 0, 0} there would wipe out the fall speed.
            if (physics->Grounded) physics->Velocity = {vx, 0, 0};
            engine->Step(kDt);
            each(i);
        }
    }
    void Walk(int frames, float vx) { Walk(frames, vx, [](int) {}); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kDt);
    }

    // The camera's world position as it stands after the last step, including whatever a running
    // shake has added to it.
    Vec3 View() const { return camera->GetTransform().Position(); }
    // The point on the player that the camera follows. The result is dereferenced unchecked, so a
    // player must be in the scene.
    Vec2 Anchor() const { return CameraBehaviour::PlayerAnchor(engine->GetScene())->Position().xy(); }
};

// ---- following ----

TEST_F(CameraScenario, WalkingBlobIsFollowedWithinTheSmoothing) {
    Load();
    Frames(3);
    // Passing true moves the view at once: the next line finds it exactly on the anchor without a
    // frame in between.
    CameraBehaviour::FocusCameraOnPlayer(engine->GetScene(), true);
    EXPECT_EQ(View().xy(), Anchor());
    Walk(150, kWalkSpeed, [&](int i) {
        const Vec2 lag = Anchor() - View().xy();
        ASSERT_TRUE(IsFinite(View()));
        ASSERT_GE(lag.x, -1e-2f) << "camera ahead of the blob at frame " << i;
        // A smoothed follow trails a steadily moving target by about speed times smoothing time,
        // here 75 units. The 5% margin puts the limit at 78.75, and the lower limit of -0.01 only
        // forgives rounding.
        ASSERT_LE(lag.x, kWalkSpeed * kSmoothH * 1.05f) << "frame " << i;
        ASSERT_LE(std::fabs(lag.y), 2.0f) << "frame " << i;
    });
    // After 150 frames, 2.5 s or ten smoothing times, the lag has settled, so it must be close to
    // 75 and not merely below the limit.
    EXPECT_NEAR(Anchor().x - View().x, kWalkSpeed * kSmoothH, 4.0f);
    EXPECT_EQ(View().z, 0);  // following never changes the depth the camera was placed at
}

// The whole player walking on the Right action, as in the game.
TEST_F(CameraScenario, TheRealBlobWalkingRightIsFollowedWithinTheSmoothing) {
    Load(/*cameraFirst=*/false, /*wholePlayer=*/true);
    Frames(10);
    CameraBehaviour::FocusCameraOnPlayer(engine->GetScene(), true);
    // The action is set once and stays held, so the player's own input and movement code does the
    // walking.
    engine->GetInput().SetAction(Action::Right, true);
    float fastest = 0;
    Vec2 last = Anchor();
    for (int i = 0; i < 120; ++i) {
        engine->Step(kDt);
        // The walking speed belongs to the player here, so the limit is built from the highest
        // speed measured so far. A step of 5 units in one frame gives 300 units/s and so a
        // permitted lag of about 78.76.
        fastest = std::max(fastest, std::fabs(Anchor().x - last.x) / kDt);
        last = Anchor();
        const float lag = Anchor().x - View().x;
        ASSERT_GE(lag, -1e-2f) << "frame " << i;
        ASSERT_LE(lag, fastest * kSmoothH * 1.05f + 1e-2f) << "frame " << i;
    }
    // Without this a blob that stood still would pass, because a lag of zero satisfies both limits
    // in the loop.
    EXPECT_GT(fastest, 50) << "the blob did not walk";
    EXPECT_GT(Anchor().x - View().x, 1);
}

// The rig is stepped by the player's update, not by itself: with the
// player's physics switched off nothing moves the camera.
TEST_F(CameraScenario, CameraStepsOnlyWithThePlayersUpdate) {
    Load();
    Frames(3);
    CameraBehaviour::FocusCameraOnPlayer(engine->GetScene(), true);
    const Vec3 before = View();
    physics->SetEnabled(false);
    physics->GetTransform().Translate({400, 0, 0});
    Frames(30);
    // The player has been moved 400 units, yet the view must be exactly where it was, which shows
    // that the rig does not step itself.
    EXPECT_EQ(View(), before);
    physics->SetEnabled(true);
    // Two seconds are eight times the 0.25 s smoothing, enough to close the 400-unit gap to within
    // one unit.
    Frames(120);
    EXPECT_NEAR(View().x, Anchor().x, 1.0f);
}

TEST_F(CameraScenario, ACameraMadeBeforeThePlayerStillFollowsIt) {
    Load(/*cameraFirst=*/true);
    Frames(2);
    CameraBehaviour::FocusCameraOnPlayer(engine->GetScene(), true);
    Walk(60, kWalkSpeed);
    // This walk lasts one second instead of two and a half, so the lag has had less time to settle
    // and the tolerance is 8 units instead of 4.
    EXPECT_NEAR(Anchor().x - View().x, kWalkSpeed * kSmoothH, 8.0f);
}

TEST_F(CameraScenario, HoldsStillAfterTargetsAreRemovedAndThePositionIsSet) {
    Load();
    Frames(3);
    CameraBehaviour::FocusCameraOnPlayer(engine->GetScene(), true);
    Walk(30, kWalkSpeed);
    CameraBehaviour::RemoveAllCameraTargets(engine->GetScene());
    CameraBehaviour::SetCameraPosition(engine->GetScene(), {-300, 900, 55});
    // The blob walks on, but with no targets the view must not move at all. The depth of 55 is
    // ignored: the view keeps the 0 it was placed at.
    Walk(90, kWalkSpeed, [&](int i) { ASSERT_EQ(View(), (Vec3{-300, 900, 0})) << "frame " << i; });

    // Until a target is added again.
    CameraBehaviour::AddPlayerToCamera(engine->GetScene());
    Walk(60, kWalkSpeed);
    // The view was parked at x -300, so passing 0 takes more than 300 units of movement towards
    // the player.
    EXPECT_GT(View().x, 0);
}

TEST_F(CameraScenario, FocusLogsItsCallerAndAddCameraTargetSetsTheSmoothness) {
    Load();
    LogCapture log;
    CameraBehaviour::FocusCameraOnPlayer(engine->GetScene(), false);
    EXPECT_TRUE(log.Contains("added player: "));
    // The log line carries the source file of the call, so a surprising focus can be traced to the
    // code that asked for it.
    EXPECT_TRUE(log.Contains("camera_behaviour_test.cpp"));
    EXPECT_EQ(rig->TargetCount(), 1);

    Object* gate = engine->GetScene().CreateObject("Gate");
    CameraBehaviour::RemoveAllCameraTargets(engine->GetScene());
    CameraBehaviour::AddCameraTarget(engine->GetScene(), gate->GetTransform(), 0.15f);
    EXPECT_TRUE(rig->FollowHorizontal && rig->FollowVertical);
    // The single smoothness argument is applied to both axes, replacing the prefab's own values.
    EXPECT_EQ(rig->HorizontalFollowSmoothness, 0.15f);
    EXPECT_EQ(rig->VerticalFollowSmoothness, 0.15f);
    EXPECT_TRUE(rig->HasTarget(gate->GetTransform()));
}

// ---- shakes and vibration ----

struct VibrateCase {
    const char* what;
    int setting;  // -1: key absent
    int expected;
};

// CameraScenario already derives from ::testing::Test, so the parameter comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class ShakeVibration : public CameraScenario, public ::testing::WithParamInterface<VibrateCase> {};

TEST_P(ShakeVibration, EveryShakeBuzzesOnce20msWhenVibrationIsOn) {
    const VibrateCase c = GetParam();
    Load();
    // A negative setting writes nothing. Load has just cleared the preferences, so the key is then
    // really absent and the default, vibration on, applies.
    if (c.setting >= 0) engine->GetPrefs().SetInt("Vibrate", c.setting);
    const Vibrator& vibrator = engine->GetVibrator();
    int before = 0;
    // Counts the requests made since the previous check and then moves the mark forward, so each
    // call is judged alone. No frame runs between a shake and its check, so the buzz must be
    // requested within the call itself. The duration is looked at only when a buzz is expected.
    const auto expectBuzz = [&](const char* how) {
        EXPECT_EQ(vibrator.RequestCount() - before, c.expected) << c.what << ", " << how;
        if (c.expected) {
            EXPECT_EQ(vibrator.LastMilliseconds(), 20) << c.what << ", " << how;
        }
        before = vibrator.RequestCount();
    };
    behaviour->ShakeCamera(0);
    expectBuzz("preset by number");
    behaviour->Shake(0.02f, {0, 5}, 16, 0, 0, {0, 0, 10}, 0.165f);
    expectBuzz("explicit values");
    behaviour->OffsetCamera(COLLISIONSIDE::BOTTOM);
    expectBuzz("offset down");
    behaviour->OffsetCamera(0.2f, {0, 8}, 90, 1);
    expectBuzz("offset with values");
    // Other code shakes the rig directly (impacts, breakables): same buzz.
    CameraShake::Main(engine->GetScene())->Shake(0.1f, {2.5f, 2.5f}, 12, 0.8f, 0, {}, 0);
    expectBuzz("straight on the rig");
}

INSTANTIATE_TEST_SUITE_P(Settings, ShakeVibration,
                         ::testing::Values(VibrateCase{"fresh install", -1, 1}, VibrateCase{"on", 1, 1},
                                           VibrateCase{"off", 0, 0}));

// In the game the music manager holds the setting; switching it off there
// silences the buzz, and switching it back on restores it.
TEST_F(CameraScenario, TheMusicManagersVibrateSettingDecides) {
    Load();
    auto* music = engine->GetScene().CreateObject("Music Manager")->AddComponent<MusicManager>();
    // SetVibrate is called on this component, so it has to be the one the scene reports as its
    // music manager.
    ASSERT_EQ(MusicManager::Instance(engine->GetScene()), music);
    music->SetVibrate(false);
    behaviour->ShakeCamera(0);
    EXPECT_EQ(engine->GetVibrator().RequestCount(), 0);
    music->SetVibrate(true);
    behaviour->ShakeCamera(0);
    // The counter runs over the whole test: the silenced shake added nothing, so one request in
    // total means that only the second shake buzzed.
    EXPECT_EQ(engine->GetVibrator().RequestCount(), 1);
    EXPECT_EQ(engine->GetVibrator().LastMilliseconds(), 20);
}

TEST_F(CameraScenario, SidewaysOffsetsAndRefusedShakesNeitherMoveNorBuzz) {
    Load();
    Frames(3);
    CameraBehaviour::FocusCameraOnPlayer(engine->GetScene(), true);
    Frames(10);
    const Vec3 rest = View();
    behaviour->OffsetCamera(COLLISIONSIDE::LEFT);
    behaviour->OffsetCamera(COLLISIONSIDE::RIGHT);
    behaviour->OffsetCamera(COLLISIONSIDE::UNKNOWN);
    // Capturing starts after the sideways offsets, so the one expected warning comes from the
    // shake with a NaN duration, and ten more frames must not add another.
    LogCapture log;
    behaviour->Shake(std::nanf(""), {5, 5}, 10, 0.5f, 0, {}, 0);
    for (int i = 0; i < 10; ++i) {
        engine->Step(kDt);
        ASSERT_NEAR(View().x, rest.x, 1e-3f);
        ASSERT_NEAR(View().y, rest.y, 1e-3f);
    }
    EXPECT_EQ(engine->GetVibrator().RequestCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(CameraScenario, ShakeCameraStopsTheRunningShakeFirst) {
    Load();
    Frames(3);
    CameraBehaviour::FocusCameraOnPlayer(engine->GetScene(), true);
    Frames(10);
    const Vec3 rest = View();
    behaviour->ShakeCamera(1);  // "Heavy", 0.4 s
    // At 60 frames a second the heavy shake lasts 24 frames and the light one 12. The checks come
    // 16 frames after the heavy one began and 13 after the light one, so a heavy shake left
    // running would still be shaking.
    Frames(3);
    behaviour->ShakeCamera(0);  // "Light", 0.2 s
    Frames(13);                 // past the light one, well before the heavy one would end
    EXPECT_FALSE(CameraShake::Main(engine->GetScene())->Shaking());
    // Exact equality: neither the finished shake nor the one cut short may leave any displacement
    // behind.
    EXPECT_EQ(View(), rest);
}

TEST_F(CameraScenario, OffsetDownDipsTheViewAndComesBack) {
    Load();
    Frames(3);
    CameraBehaviour::FocusCameraOnPlayer(engine->GetScene(), true);
    Frames(10);
    const Vec3 rest = View();
    behaviour->OffsetCamera(COLLISIONSIDE::BOTTOM);
    float lowest = rest.y;
    for (int i = 0; i < 20; ++i) {
        engine->Step(kDt);
        // The view may only dip, never rise above its rest height, and the dip must reach more
        // than 5 units. Twenty frames, a third of a second, must be enough to bring it back
        // exactly.
        ASSERT_LE(View().y, rest.y + 1e-3f);
        lowest = std::min(lowest, View().y);
    }
    EXPECT_LT(lowest, rest.y - 5);
    EXPECT_EQ(View(), rest);
}

// ---- placing the view ----

struct TriggerHolderCase {
    const char* what;
    bool zoom, influence;
    bool moves;
    const char* error;  // empty: none
};

// Zoom and position are applied independently: a holder without a zoom trigger still moves the
// view, and one without an influence trigger still zooms it. The missing part is reported as an
// error.
class ImmediateToTrigger : public CameraScenario, public ::testing::WithParamInterface<TriggerHolderCase> {};

TEST_P(ImmediateToTrigger, AppliesWhatItFindsAndNamesWhatIsMissing) {
    const TriggerHolderCase c = GetParam();
    Load();
    Frames(2);
    Object* holder = engine->GetScene().CreateObject("Destination");
    holder->GetTransform().SetLocalPosition({1500, 300, 0});
    holder->GetTransform().SetLocalScale({200, 100, 1});
    auto* box = holder->AddComponent<BoxCollider>();
    // The offset is scaled with the object, so the box centre is half its scale away from the
    // object's position: 1500 + 0.5 * 200 = 1600 and 300 + 0.5 * 100 = 350.
    box->offset = {0.5f, 0.5f};
    box->isTrigger = true;
    if (c.zoom) holder->AddComponent<CameraZoomTrigger>()->TargetZoom = 420;
    if (c.influence) holder->AddComponent<CameraInfluenceTrigger>();
    const Vec3 before = View();
    LogCapture log;
    CameraBehaviour::SetImmediatelyToTrigger(engine->GetScene(), holder);
    // Without a zoom trigger the size stays at 540, the camera's normal one.
    EXPECT_EQ(camera->orthographicSize, c.zoom ? 420 : 540) << c.what;
    if (c.moves) {
        EXPECT_EQ(View().xy(), (Vec2{1600, 350})) << c.what;  // the area's centre
    } else {
        EXPECT_EQ(View(), before) << c.what;
    }
    if (*c.error) {
        EXPECT_TRUE(log.Contains(c.error)) << c.what;
    } else {
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Holders, ImmediateToTrigger,
    ::testing::Values(TriggerHolderCase{"both", true, true, true, ""},
                      TriggerHolderCase{"no zoom", false, true, true, "No zoom trigger component on passed object"},
                      TriggerHolderCase{"no influence", true, false, false,
                                        "No influence trigger component on passed object"}));

TEST_F(CameraScenario, ZoomReachesChildCamerasAndResetRestoresTheNormalView) {
    Load();
    Object* parallax = engine->GetScene().CreateObject("ParallaxCamera (0.25)", &camera->GetObject());
    // The child camera is added after the behaviour was created and no frame runs before the zoom,
    // so children have to be picked up without waiting for a step.
    auto* background = parallax->AddComponent<Camera>();
    CameraBehaviour::SetCameraZoom(engine->GetScene(), 300);
    EXPECT_EQ(camera->orthographicSize, 300);
    EXPECT_EQ(background->orthographicSize, 300);
    behaviour->GetTransform().SetPosition({10, 20, 0});
    behaviour->ResetCameraSize();
    EXPECT_EQ(camera->orthographicSize, 540);
    EXPECT_EQ(background->orthographicSize, 540);
    // The reset leaves x and y alone but puts the depth at -100, unlike plain following, which
    // keeps whatever depth it finds.
    EXPECT_EQ(View(), (Vec3{10, 20, -100}));
}

TEST_F(CameraScenario, SetViewOnPlayerPutsTheCameraOnTheAnchor) {
    Load();
    Frames(2);
    behaviour->SetViewOnPlayer();
    EXPECT_EQ(View(), (Vec3{Anchor().x, Anchor().y, -100}));
}

TEST_F(CameraScenario, TakingControlHoldsTheViewUntilGivenBack) {
    Load();
    Frames(3);
    CameraBehaviour::FocusCameraOnPlayer(engine->GetScene(), true);
    behaviour->TakeControlOfCamera({2000, 700, 0}, 250);
    // The walking blob would drag a following camera along, so exact equality shows that both
    // position and size are held.
    Walk(30, kWalkSpeed, [&](int) {
        ASSERT_EQ(View().xy(), (Vec2{2000, 700}));
        ASSERT_EQ(camera->orthographicSize, 250);
    });
    behaviour->GiveBackControlOfCamera();
    // The blob has to stop first. While it walks, the view trails it by about 75 units and could
    // not come within the one unit asked for below.
    physics->Velocity = {};
    Frames(180);
    EXPECT_NEAR(View().x, Anchor().x, 1.0f);
    EXPECT_EQ(camera->orthographicSize, 540);
}

// ---- add-targets areas ----

// A moving laser put back by a respawn takes the view back to its puzzle's area.
TEST_F(CameraScenario, AMovingLasersResetSnapsTheViewToItsInfluenceArea) {
    Load();
    Frames(2);
    Object* area = engine->GetScene().CreateObject("Laser Puzzle View");
    area->GetTransform().SetLocalPosition({1500, 300, 0});
    area->GetTransform().SetLocalScale({200, 100, 1});
    auto* box = area->AddComponent<BoxCollider>();
    box->offset = {0.5f, 0.5f};
    box->isTrigger = true;
    area->AddComponent<CameraZoomTrigger>()->TargetZoom = 420;
    area->AddComponent<CameraInfluenceTrigger>();
    Object* laser = engine->GetScene().CreateObject("Sweeper");
    auto* helper = laser->AddComponent<MovingLaserResetHelper>();
    Frames(1);
    const Vec3 before = View();
    helper->Reset();
    // With Influence still null, Reset must leave the view untouched.
    EXPECT_EQ(View(), before) << "no influence area: the view stays";
    helper->Influence = area;
    helper->Reset();
    EXPECT_EQ(camera->orthographicSize, 420);
    EXPECT_EQ(View().xy(), (Vec2{1600, 350}));
}

// Adds one trigger area ahead of the walking player and a beacon for it to add or remove as a
// camera target. Build replaces Load here and also caches the player's anchor.
class AddTargetsArea : public CameraScenario {
protected:
    CameraAddTargetsTrigger* area = nullptr;
    Object* beacon = nullptr;
    Transform* anchor = nullptr;

    // An area from x 600 to 800 over the floor, listing the object "Beacon".
    void Build(bool removeOnExit, TriggerAction action) {
        Load();
        Scene& scene = engine->GetScene();
        beacon = scene.CreateObject("Beacon");
        beacon->GetTransform().SetLocalPosition({700, 600, 0});
        // The beacon already exists when the area that looks it up by name is made, and the area's
        // fields are all filled in before the batch ends.
        scene.BeginBatch();
        Object* o = scene.CreateObject("CameraArea");
        o->GetTransform().SetLocalPosition({600, kFloor, 0});
        o->GetTransform().SetLocalScale({200, 300, 1});
        auto* box = o->AddComponent<BoxCollider>();
        // With scale {200, 300} this puts the box centre at x 700, y 250, so the area rises from
        // the floor where the blob walks.
        box->offset = {0.5f, 0.5f};
        box->isTrigger = true;
        area = o->AddComponent<CameraAddTargetsTrigger>();
        area->RemoveOnExit = removeOnExit;
        area->_action = action;
        area->EditPlayerCameraInfluence = true;
        area->PlayerInfluenceH = 0.5f;
        area->PlayerInfluenceV = 1;
        area->CameraTargetNames = {"Beacon"};
        area->CameraTargetInfluences = {{1, 0.5f}};
        scene.EndBatch();
        Frames(2);
        CameraBehaviour::FocusCameraOnPlayer(engine->GetScene(), true);
        anchor = CameraBehaviour::PlayerAnchor(engine->GetScene());
    }
    void WalkUntil(bool inside) {
        // Walks one frame, about 5 units, at a time and stops at the first frame where the state
        // changes. The cap of 300 frames allows about 1500 units, while the far edge is only 500
        // from the start, so a trigger that fails ends in the assertion and not in an endless
        // loop.
        for (int i = 0; i < 300 && area->Inside() != inside; ++i) Walk(1, kWalkSpeed);
        ASSERT_EQ(area->Inside(), inside);
    }
    Vec2 Influence(const Transform& t) const {
        // The values start at -1, so a transform the rig does not know shows up as {-1, -1} if
        // nothing is written, which no test here accepts as a real influence.
        Vec2 v{-1, -1};
        rig->TargetInfluence(t, v);
        return v;
    }
};

TEST_F(AddTargetsArea, EnteringAddsTheListedTargetsAndLeavingRestoresThePlayer) {
    Build(/*removeOnExit=*/true, TriggerAction::Add);
    WalkUntil(true);
    EXPECT_TRUE(rig->HasTarget(beacon->GetTransform()));
    EXPECT_EQ(Influence(beacon->GetTransform()), (Vec2{1, 0.5f}));
    EXPECT_EQ(Influence(*anchor), (Vec2{0.5f, 1}));
    // The area remembers the influence the player had on the way in, and that is what leaving puts
    // back.
    EXPECT_EQ(area->EnteredPlayerInfluence(), (Vec2{1, 1}));
    WalkUntil(false);
    EXPECT_FALSE(rig->HasTarget(beacon->GetTransform()));
    EXPECT_EQ(Influence(*anchor), (Vec2{1, 1}));
}

TEST_F(AddTargetsArea, WithoutRemoveOnExitEverythingStaysAfterLeaving) {
    Build(/*removeOnExit=*/false, TriggerAction::Add);
    WalkUntil(true);
    WalkUntil(false);
    EXPECT_TRUE(rig->HasTarget(beacon->GetTransform()));
    // The player's altered influence stays as well, not just the beacon.
    EXPECT_EQ(Influence(*anchor), (Vec2{0.5f, 1}));
}

TEST_F(AddTargetsArea, AnExistingTargetIsNotAddedAgain) {
    Build(/*removeOnExit=*/false, TriggerAction::Add);
    rig->AddTarget(beacon->GetTransform(), 0.2f, 0.3f);
    WalkUntil(true);
    // The area lists {1, 0.5} for the beacon, so finding {0.2, 0.3} shows that the earlier entry
    // was neither replaced nor changed.
    EXPECT_EQ(Influence(beacon->GetTransform()), (Vec2{0.2f, 0.3f}));
}

TEST_F(AddTargetsArea, RemoveActionTakesTheListedTargetsAway) {
    Build(/*removeOnExit=*/false, TriggerAction::Remove);
    // The beacon must be a target before the blob arrives, or the check after entering would pass
    // without the area doing anything.
    rig->AddTarget(beacon->GetTransform());
    WalkUntil(true);
    EXPECT_FALSE(rig->HasTarget(beacon->GetTransform()));
}

TEST_F(AddTargetsArea, UnknownTargetNamesAreReportedOnce) {
    Load();
    LogCapture log;
    engine->GetScene().BeginBatch();
    Object* o = engine->GetScene().CreateObject("BadArea");
    auto* bad = o->AddComponent<CameraAddTargetsTrigger>();
    bad->CameraTargetNames = {"Nowhere"};
    engine->GetScene().EndBatch();
    Frames(3);
    EXPECT_TRUE(log.Contains("BadArea")) << "error names the area";
    EXPECT_TRUE(log.Contains("\"Nowhere\""));
    // Three frames have run, so a single error means the failed lookup is not reported again on
    // later frames. The unknown name leaves no empty entry in the target list either.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(bad->CameraTargets.empty());
}

// ---- helpers ----

TEST_F(CameraScenario, OverlayCameraCopiesTheMainCameraEveryStep) {
    Load();
    Object* o = engine->GetScene().CreateObject("BlackOverlay");
    auto* overlayCamera = o->AddComponent<Camera>();
    auto* overlay = o->AddComponent<BlackOverlayCamera>();
    // The behaviour looks the overlay up when created: a fresh camera finds it.
    engine->GetScene().DestroyImmediate(&behaviour->GetObject());
    MakeCamera();
    Frames(2);
    CameraBehaviour::FocusCameraOnPlayer(engine->GetScene(), true);
    behaviour->ShakeCamera(1);
    CameraBehaviour::SetCameraZoom(engine->GetScene(), 333);
    for (int i = 0; i < 20; ++i) {
        engine->Step(kDt);
        // The heavy shake lasts 24 frames and so covers all 20 checked here. The overlay must
        // therefore copy the position with the shake already in it, or it would be a frame behind.
        ASSERT_EQ(o->GetTransform().Position(), View()) << "frame " << i;
    }
    EXPECT_EQ(overlayCamera->orthographicSize, 333);
    EXPECT_TRUE(overlay->Initialized());
    overlay->SceneUnloaded("flat");
    EXPECT_FALSE(overlay->Initialized());
    // Unloading drops the overlay's link to the main camera, and the next manual update sets it up
    // again without a new component.
    overlay->ManualUpdate();
    EXPECT_TRUE(overlay->Initialized());
}

TEST_F(CameraScenario, SetCameraViewAppliesItsZoomTriggersView) {
    Load();
    Object* o = engine->GetScene().CreateObject("View");
    o->GetTransform().SetLocalPosition({800, 400, 3});
    auto* view = o->AddComponent<SetCameraView>();
    LogCapture log;
    // No zoom trigger is attached yet, so this call only warns.
    view->SetCamera();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    o->AddComponent<CameraZoomTrigger>()->TargetZoom = 700;
    view->SetCamera();
    EXPECT_EQ(camera->orthographicSize, 700);
    // The position comes from the view object, but its depth of 3 gives way to the camera's -100.
    EXPECT_EQ(View(), (Vec3{800, 400, -100}));
}

TEST(FollowCamTest, GlidesToItsTargetPlusOffsetAndIdlesWithoutOne) {
    EngineOptions options;
    options.render = false;
    options.dataDir = ScratchFolder() + "/squidge-followcam-test";
    Engine engine(options);
    Object* target = engine.GetScene().CreateObject("target");
    target->GetTransform().SetLocalPosition({100, 50, 0});
    Object* o = engine.GetScene().CreateObject("follower");
    auto* follow = o->AddComponent<FollowCam>();
    follow->offset = {0, 20, -100};
    for (int i = 0; i < 30; ++i) engine.Step(kDt);
    // The offset is already set, but without a target it must not move the follower from the
    // origin.
    EXPECT_EQ(o->GetTransform().Position(), (Vec3{0, 0, 0}));
    follow->target = target;
    engine.Step(kDt);
    EXPECT_GT(o->GetTransform().Position().x, 0);
    // One step covers less than a tenth of the 100 units, so the follower glides and does not
    // jump.
    EXPECT_LT(o->GetTransform().Position().x, 10);
    for (int i = 0; i < 240; ++i) engine.Step(kDt);
    // Four seconds later it rests at target plus offset: {100, 50, 0} + {0, 20, -100} = {100, 70,
    // -100}. Depth is followed too.
    EXPECT_NEAR(o->GetTransform().Position().x, 100, 0.1f);
    EXPECT_NEAR(o->GetTransform().Position().y, 70, 0.1f);
    EXPECT_NEAR(o->GetTransform().Position().z, -100, 0.1f);
}

}  // namespace
}  // namespace sq
