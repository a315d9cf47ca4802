// The blob's raycast physics on tiny levels (tests/fixtures/blob): resting,
// walking over slopes, ledges and one-way platforms, stopping at walls and
// draping its contour over the ground. Every frame checks that no position,
// velocity or contour value became NaN or infinite.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "character/Character2DPhysics.h"
#include "character/CharacterBehaviour.h"
#include "character/CharacterCollisionManager.h"
#include "character/CharacterInput.h"
#include "character/DrawCharacter.h"
#include "core/UtilityFunctions.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Prefabs.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr float kFloor = 100;  // ground height of every fixture where the blob starts
constexpr float kSkin = 2;     // the prefab's SkinWidth
constexpr float kRestHeight = 48;

float Tan(float degrees) { return std::tan(degrees * kDeg2Rad); }

class BlobScenario : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    Character2DPhysics* physics = nullptr;
    // The collision dispatch (not part of these tests) stops a blob that
    // lands; this stand-in does the same, so that a landed blob is at rest.
    bool landingStandIn = true;

    void Load(const std::string& level, Vec3 at) {
        EngineOptions options;
        options.render = false;
        options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
        options.dataDir = ScratchFolder() + "/squidge-blob-test";
        engine = std::make_unique<Engine>(options);
        // The fixture level takes its terrain prefabs from beside it; the
        // player is the shipped one.
        const auto loaded = engine->LoadSceneNow(std::string(SQUIDGE_FIXTURES) + "/blob/levels/" + level + ".tmj");
        ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
        auto player = InstantiatePrefab(SQUIDGE_SOURCE_DIR "/assets", "Player", engine->GetScene(), nullptr, at);
        ASSERT_TRUE(player.ok()) << player.error().Describe();
        physics = player.value()->GetComponent<Character2DPhysics>();
        ASSERT_NE(physics, nullptr);
        // Only the physics and its drawing run here: the behaviour and the
        // input would steer the velocity these tests set themselves.
        for (const auto& c : player.value()->Components()) {
            const std::string_view name = ComponentRegistry::Get().NameOf(*c);
            if (name != "Character2DPhysics" && name != "DrawCharacter" && name != "PolygonCollider" &&
                name != "MeshRenderer" && name != "LineRenderer")
                c->SetEnabled(false);
        }
        // The prefab also carries the player's behaviour, input and collision
        // dispatch, which would steer the blob; these tests drive the physics alone.
        if (auto* c = player.value()->GetComponent<CharacterBehaviour>()) c->SetEnabled(false);
        if (auto* c = player.value()->GetComponent<CharacterInput>()) c->SetEnabled(false);
        if (auto* c = player.value()->GetComponent<CharacterCollisionManager>()) c->SetEnabled(false);
        physics->CollisionEvent.Subscribe([this](Collider*, bool, const RayHit& hit) {
            if (landingStandIn && physics->Velocity.y < 0 && hit.normal.y > 0.5f) physics->Velocity.y = 0;
        });
    }

    // Runs frames; `before` may steer (set the velocity) ahead of each one.
    void Frames(int count, const std::function<void(int)>& before = {}) {
        for (int i = 0; i < count; ++i) {
            if (before) before(i);
            engine->Step(kDt);
            ASSERT_TRUE(AllFinite()) << "non-finite state after frame " << i;
        }
    }
    // Walks at vx while grounded (the input would set this every frame).
    void Walk(int count, float vx) {
        Frames(count, [&](int) {
            if (physics->Grounded) physics->Velocity = {vx, 0, 0};
        });
    }

    bool AllFinite() const {
        if (!IsFinite(Position()) || !IsFinite(physics->Velocity)) return false;
        for (const auto& p : physics->ColliderPoints())
            if (!IsFinite(p.ContourPoint) || !IsFinite(p.BasePoint) || !IsFinite(p.Normal)) return false;
        return true;
    }

    Vec3 Position() const { return physics->GetTransform().Position(); }
    ContourRing Ring() const { return physics->Ring(); }
    Vec2 World(int i) const { return Vec2(Position()) + physics->ColliderPoints()[static_cast<size_t>(i)].ContourPoint; }
    Vec2 Normal(int i) const { return Vec2(physics->ColliderPoints()[static_cast<size_t>(i)].Normal); }
    std::vector<int> Bottom() const {
        std::vector<int> out{0};
        for (int i = Ring().BottomRight(); i < Ring().Count(); ++i) out.push_back(i);
        return out;
    }
};

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// ---- at rest ----

TEST_F(BlobScenario, FallsAndRestsOnFlatGroundWithItsRestShape) {
    landingStandIn = false;  // the raw physics alone must hold the blob on the floor
    Load("flat", {300, kFloor + 60, 0});
    Frames(90);
    ASSERT_TRUE(physics->Grounded);
    const ContourRing r = Ring();
    const int a = r.A();
    for (int i : Bottom()) {
        EXPECT_NEAR(World(i).y, kFloor, 0.01f) << "bottom point " << i;
        ExpectNear(Normal(i), {0, -1}, 1e-5f, "normal of bottom point " + std::to_string(i));
    }
    for (int k = 1; k <= a; ++k) {
        EXPECT_NEAR(World(k).x, World(0).x, 1e-3f) << "left side point " << k;
        ExpectNear(Normal(k), {-1, 0}, 1e-5f, "normal of left point " + std::to_string(k));
    }
    for (int k = 2 * a; k < 3 * a; ++k) {
        EXPECT_NEAR(World(k).x, World(3 * a).x, 1e-3f) << "right side point " << k;
        ExpectNear(Normal(k), {1, 0}, 1e-5f, "normal of right point " + std::to_string(k));
    }
    // The top is the bottom shifted by the rest height.
    for (int m = a + 1; m < 2 * a; ++m) {
        const int u = r.Count() + a - m;
        ExpectNear(World(m), World(u) + Vec2{0, kRestHeight}, 1e-3f, "top point " + std::to_string(m));
        ExpectNear(Normal(m), {0, 1}, 1e-5f, "normal of top point " + std::to_string(m));
    }
    EXPECT_NEAR(World(3 * a).x - World(0).x, 72, 1e-3f);

    // The polygon collider is the contour, point for point.
    const auto* collider = physics->GetComponent<PolygonCollider>();
    ASSERT_EQ(collider->points.size(), static_cast<size_t>(r.Count()));
    for (int i = 0; i < r.Count(); ++i) ExpectNear(collider->points[static_cast<size_t>(i)], physics->ColliderPoints()[static_cast<size_t>(i)].ContourPoint, 0, "polygon point");

    // Resting is stable: another second changes nothing.
    const Vec3 before = Position();
    Frames(60);
    EXPECT_EQ(Position(), before);
}

TEST_F(BlobScenario, DumpHasThePlayersContourInRingOrder) {
    Load("flat", {300, kFloor, 0});
    Frames(5);
    StateDump root;
    engine->Dump(root);
    const std::string json = root.ToJson(-1);
    for (const char* key : {"\"player\"", "\"position\"", "\"velocity\"", "\"grounded\":true", "\"contour\"", "\"normals\""})
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json.substr(0, 400);
    // Ring point 0 is the bottom-left corner, where the object stands.
    EXPECT_NE(json.find("\"contour\":[[300.0,100.0],[300.0,"), std::string::npos) << json.substr(0, 600);
}

// ---- walking ----

TEST_F(BlobScenario, GroundedMovesUnderOneUnitAreDropped) {
    struct Case {
        float speed;  // units per second
        float moved;  // after 30 frames
    };
    for (Case c : {Case{30, 0}, Case{59, 0}, Case{-59, 0}, Case{61, 30 * 61.0f / 60}, Case{-61, -30 * 61.0f / 60}}) {
        Load("flat", {500, kFloor, 0});
        Frames(3);
        const float x0 = Position().x;
        Walk(30, c.speed);
        EXPECT_NEAR(Position().x - x0, c.moved, 1e-2f) << "speed " << c.speed;
    }
}

TEST_F(BlobScenario, WalkUpSlopesTurnsAlongTheSurfaceAndDrapes) {
    for (float degrees : {20.0f, 30.0f}) {
        SCOPED_TRACE("slope of " + std::to_string(degrees) + " degrees");
        Load("slope" + std::to_string(static_cast<int>(degrees)), {450, kFloor, 0});
        Frames(3);
        const float speed = 300, step = speed * kDt;
        int alongSlope = 0;
        for (int i = 0; i < 120; ++i) {
            const Vec3 before = Position();
            if (physics->Grounded) physics->Velocity = {speed, 0, 0};
            engine->Step(kDt);
            ASSERT_TRUE(AllFinite()) << "frame " << i;
            const Vec2 moved = Vec2(Position() - before);
            if (std::fabs(moved.Length() - step) < 1e-3f && std::fabs(Vec2::SignedAngle({1, 0}, moved) - degrees) < 0.05f)
                ++alongSlope;
        }
        // Once on the slope every move keeps its length and climbs along it.
        EXPECT_GT(alongSlope, 80);
        EXPECT_TRUE(physics->Grounded);
        const float left = World(0).x;
        ASSERT_GT(left, 620) << "the blob never got onto the slope";
        // Every bottom point lies on the slope, with the slope's normal.
        const Vec2 surfaceNormal{-std::sin(degrees * kDeg2Rad), std::cos(degrees * kDeg2Rad)};
        for (int i : Bottom()) {
            const Vec2 p = World(i);
            EXPECT_NEAR(p.y, kFloor + (p.x - 600) * Tan(degrees), 0.05f) << "bottom point " << i;
            ExpectNear(Normal(i), -surfaceNormal, 1e-3f, "normal of bottom point " + std::to_string(i));
        }
        // Both ends tilt the same way: the blob leans, its sides stand
        // perpendicular to the ground.
        const int a = Ring().A();
        const Vec2 side = (World(a) - World(0)).Normalized();
        ExpectNear(side, surfaceNormal, 1e-3f, "left side direction");
        // The walk stays with the blob: the object is never far from its contour.
        EXPECT_LT(Vec2::Distance(Vec2(Position()), World(0)), 60);
    }
}

TEST_F(BlobScenario, SteepFacesStopTheBlobSkinWidthShortWithoutShaking) {
    struct Case {
        const char* what;
        float startX;
        std::function<float(float)> faceX;  // x of the face at height y
    };
    const Case cases[] = {
        {"upright wall", 1250, [](float) { return 1400.0f; }},
        {"60 degree face", 450, [](float y) { return 600 + (y - kFloor) / Tan(60); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load("walls", {c.startX, kFloor, 0});
        Walk(90, 400);
        std::vector<float> xs;
        Frames(30, [&](int) {
            physics->Velocity = {400, 0, 0};
            xs.push_back(Position().x);
        });
        for (float x : xs) EXPECT_EQ(x, xs.front()) << "the blob shakes against the face";
        // The nearest the leading side comes to the face, measured along the
        // side and just above its bottom corner (where a face that leans
        // back comes closest); the corner itself stays clear of it.
        const int a = Ring().A();
        float gap = c.faceX(World(3 * a).y + 1) - World(3 * a).x;
        for (int k = 2 * a; k < 3 * a; ++k) gap = std::min(gap, c.faceX(World(k).y) - World(k).x);
        EXPECT_GE(gap, kSkin - 0.01f);
        EXPECT_LE(gap, kSkin + 1.0f);  // a last step under one unit is dropped
        EXPECT_GT(c.faceX(World(3 * a).y) - World(3 * a).x, 0.5f);
        EXPECT_TRUE(physics->Grounded);
    }
}

TEST_F(BlobScenario, AerialSideMovesThatWouldEndJustShortOfAWallAreDropped) {
    struct Case {
        float gap, moved;
    };
    for (Case c : {Case{0.2f, 0}, Case{2, 2}}) {
        Load("walls", {1400 - 72 - c.gap, 300, 0});
        physics->Velocity = {600, 0, 0};
        Frames(1);
        EXPECT_NEAR(Position().x - (1400 - 72 - c.gap), c.moved, 1e-3f) << "gap " << c.gap;
        EXPECT_FALSE(physics->Grounded);
    }
}

TEST_F(BlobScenario, OnALedgeTheOuterCornerOverhangs) {
    Load("ledge", {500, kFloor, 0});
    Frames(3);
    // Walk until the bottom-right corner is past the edge while its
    // neighbour still stands on the floor.
    const int corner = Ring().BottomRight();
    Frames(60, [&](int) {
        if (World(corner).x < 606) physics->Velocity = {90, 0, 0};
        else physics->Velocity = {};
    });
    ASSERT_GT(World(corner).x, 600);
    ASSERT_LT(World(corner + 1).x, 600);
    EXPECT_TRUE(physics->Grounded);
    EXPECT_NEAR(World(corner).y, kFloor, 1e-3f) << "the corner continues its neighbour's direction";
    ExpectNear(Normal(corner), {0, -1}, 1e-5f, "corner normal");
    std::array<RayHit, 1> buffer{};
    EXPECT_FALSE(
        UtilityFunctions::Raycast(engine->GetPhysics(), World(corner), {0, -1}, buffer, 50, Layers::Mask({"Platform"})))
        << "ground under the corner";
    // Walking on, it drops off the ledge.
    Walk(90, 300);
    EXPECT_LT(Position().y, kFloor - 100);
}

TEST_F(BlobScenario, GroundRisingUnderARestingBlobTakesTheWholeObjectAlong) {
    // Nothing carries the blob here (as when a dent springs back under it and
    // its rays start inside the blob): the contour fit alone follows the
    // ground, and the object with its eyes and anchor must go along.
    Load("flat", {300, kFloor, 0});
    Frames(10);
    ASSERT_TRUE(physics->Grounded);
    Transform& floor = engine->GetScene().FindObject("Floor")->GetTransform();
    const Transform* eye = physics->GetTransform().Find("LeftEye");
    const Transform* anchor = physics->GetTransform().Find("Anchor");
    ASSERT_NE(eye, nullptr);
    ASSERT_NE(anchor, nullptr);
    const float eyeAbove = eye->Position().y - kFloor, anchorAbove = anchor->Position().y - kFloor;
    constexpr float kRise = 2;  // units per frame, well inside the anchor search's reach
    Frames(30, [&](int) { floor.Translate({0, kRise, 0}); });
    Frames(2);
    const float top = kFloor + 30 * kRise;
    ASSERT_TRUE(physics->Grounded);
    for (int i : Bottom()) EXPECT_NEAR(World(i).y, top, 0.01f) << "bottom point " << i;
    EXPECT_NEAR(Position().y, top, 0.01f) << "the object stayed behind its contour";
    EXPECT_NEAR(eye->Position().y - top, eyeAbove, 0.01f) << "the eye keeps its height on the body";
    EXPECT_NEAR(anchor->Position().y - top, anchorAbove, 0.01f) << "the anchor keeps its place on the body";
}

TEST_F(BlobScenario, RisingThroughAOneWayPlatformThenLandingOnIt) {
    Load("oneway", {560, kFloor, 0});  // under the platform (x 400..800, top at 300)
    Frames(3);
    physics->Velocity = {0, 900, 0};
    bool groundedWhileRising = false;
    float highest = -1e9f;
    Frames(90, [&](int) {
        if (physics->Velocity.y > 0 && physics->Grounded && Position().y > kFloor + 1) groundedWhileRising = true;
        highest = std::max(highest, World(0).y);
    });
    EXPECT_FALSE(groundedWhileRising);
    EXPECT_GT(highest, 300 + 10) << "the platform stopped the blob from below";
    // It came down on top of the platform and stays there.
    EXPECT_TRUE(physics->Grounded);
    for (int i : Bottom()) EXPECT_NEAR(World(i).y, 300, 0.01f) << "bottom point " << i;
    Frames(30);
    EXPECT_NEAR(World(0).y, 300, 0.01f);
}

TEST_F(BlobScenario, LeansOnlyWhenBothEndsTiltTheSameWay) {
    struct Case {
        const char* level;
        Vec3 start;
        bool leans;
    };
    const Case cases[] = {
        {"slope30", {1000, kFloor + 400 * Tan(30) + 5, 0}, true},
        {"valley", {964, kFloor + 30, 0}, false},  // straddles the bottom of the valley
        {"flat", {300, kFloor, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Load(c.level, c.start);
        Frames(60);
        ASSERT_TRUE(physics->Grounded);
        const int a = Ring().A();
        const Vec2 side = (World(a) - World(0)).Normalized();
        if (c.leans)
            EXPECT_GT(std::fabs(side.x), 0.3f);
        else
            ExpectNear(side, {0, 1}, 1e-4f, "left side stands upright");
    }
    // In the valley the bottom follows both faces.
    Load("valley", {964, kFloor + 30, 0});
    Frames(60);
    for (int i : Bottom()) {
        const Vec2 p = World(i);
        EXPECT_NEAR(p.y, kFloor + std::fabs(p.x - 1000) * Tan(30), 0.05f) << "bottom point " << i;
    }
}

TEST_F(BlobScenario, ASunkBottomIsFoundFromTheTopAndLiftedOntoTheFloor) {
    Load("flat", {300, kFloor - 10, 0});  // deeper than the anchor search rises above the bottom
    LogCapture log;
    Frames(2);
    EXPECT_FALSE(log.Contains("<color=red>No Anchor Point</color>"));
    for (int i : Bottom()) EXPECT_NEAR(World(i).y, kFloor, 0.05f) << "bottom point " << i;
}

TEST_F(BlobScenario, NoAnchorLogsAndHardResetsToTheRestShape) {
    Load("flat", {300, kFloor - 70, 0});  // buried whole: no ray finds the surface from above, not even from the top
    LogCapture log;
    Frames(2);
    EXPECT_TRUE(log.Contains("<color=red>No Anchor Point</color>"));
    // The rest shape from the bottom-left corner, although it overlaps the floor.
    const auto points = physics->ColliderPoints();
    for (size_t i = 0; i < points.size(); ++i) {
        ExpectNear(points[i].ContourPoint, points[0].ContourPoint + points[i].BasePoint - points[0].BasePoint, 1e-4f,
                   "point " + std::to_string(i));
    }
    ExpectNear(Normal(Ring().A() + 1), {0, 1}, 0, "rest normals");
}

TEST_F(BlobScenario, ContactSearchesFindTheTouchedCollider) {
    Load("walls", {1300, kFloor, 0});
    Walk(60, 400);  // ends against the upright wall
    Collider* wall = nullptr;
    Collider* floor = nullptr;
    std::vector<Collider*> found;
    engine->GetPhysics().OverlapPointAll({1450, 300}, found);
    ASSERT_EQ(found.size(), 1u);
    wall = found[0];
    engine->GetPhysics().OverlapPointAll({1000, 50}, found);
    ASSERT_EQ(found.size(), 1u);
    floor = found[0];
    EXPECT_EQ(physics->FindColliderHorizontal(wall, 1.0f, 10.0f).collider, wall);
    EXPECT_FALSE(physics->FindColliderHorizontal(wall, -1.0f, 10.0f));
    EXPECT_EQ(physics->FindColliderVertical(floor, -1.0f, 5.0f).collider, floor);
    EXPECT_FALSE(physics->FindColliderVertical(floor, 1.0f, 5.0f));
    EXPECT_EQ(physics->CheckHorizontal({5, 0, 0}).collider, wall);
    EXPECT_EQ(physics->CheckVertical({0, -1, 0}).collider, floor);
}

// The acceptance run, on the shipped level: after three seconds the
// blob rests on the Sandbox floor with its whole bottom on it.
TEST(BlobInSandbox, RestsOnTheFloorAfterThreeSeconds) {
    EngineOptions options;
    options.render = false;
    options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
    options.dataDir = ScratchFolder() + "/squidge-blob-test";
    Engine engine(options);
    const auto loaded = engine.LoadSceneNow("Sandbox");
    ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
    auto* physics = engine.GetScene().FindFirst<Character2DPhysics>();
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(physics->GetObject().Tag(), "Player");
    EXPECT_EQ(physics->GetObject().Layer(), Layers::NameToLayer("Player"));
    for (int i = 0; i < 180; ++i) engine.Step(kDt);
    EXPECT_TRUE(physics->Grounded);
    const Vec2 origin = Vec2(physics->GetTransform().Position());
    const ContourRing ring = physics->Ring();
    std::vector<int> bottom{0};
    for (int i = ring.BottomRight(); i < ring.Count(); ++i) bottom.push_back(i);
    std::array<RayHit, 1> buffer{};
    for (int i : bottom) {
        const Vec2 p = origin + physics->ColliderPoints()[static_cast<size_t>(i)].ContourPoint;
        // The floor is right under the point (a ray from just above meets it at once).
        const RayHit hit =
            UtilityFunctions::Raycast(engine.GetPhysics(), p + Vec2{0, 1}, {0, -1}, buffer, 2, Layers::Mask({"Platform"}));
        ASSERT_TRUE(hit) << "bottom point " << i;
        EXPECT_NEAR(hit.point.y, p.y, 0.01f) << "bottom point " << i;
    }
}

}  // namespace
}  // namespace sq
