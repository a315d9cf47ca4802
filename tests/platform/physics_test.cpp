// Physics queries and trigger volumes. The character's movement, the terrain's
// dents and every mechanism cast rays and ask overlaps through these calls, so
// the exact rules (inside origins, closed boundaries, filters, order) matter.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Geometry.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "AllocationCounter.h"


namespace sq {
namespace {

constexpr float kTol = 1e-4f;
const int kPlatform = Layers::NameToLayer("Platform");

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{}};
    Scene& scene = engine.GetScene();
    Physics& physics = engine.GetPhysics();

    Object* Make(const std::string& name, Vec3 position, Vec3 scale = {1, 1, 1}, float rotation = 0) {
        Object* o = scene.CreateObject(name);
        o->GetTransform().SetLocalPosition(position);
        o->GetTransform().SetLocalScale(scale);
        o->GetTransform().SetLocalRotation(rotation);
        return o;
    }
    BoxCollider* Box(const std::string& name, Vec3 position, Vec3 scale = {1, 1, 1}, float rotation = 0) {
        return Make(name, position, scale, rotation)->AddComponent<BoxCollider>();
    }
    CircleCollider* Circle(const std::string& name, Vec3 position, float radius) {
        auto* c = Make(name, position)->AddComponent<CircleCollider>();
        c->radius = radius;
        return c;
    }
    PolygonCollider* Polygon(const std::string& name, Vec3 position, std::vector<Vec2> points) {
        auto* c = Make(name, position)->AddComponent<PolygonCollider>();
        c->SetPoints(points);
        return c;
    }
    static std::string NameOf(const RayHit& hit) { return hit ? hit.collider->GetObject().Name() : std::string("-"); }
};

// A U shape, 6 x 6, whose notch (x 2..4, y 2..6) opens upward.
const std::vector<Vec2> kUShape = {{0, 0}, {6, 0}, {6, 6}, {4, 6}, {4, 2}, {2, 2}, {2, 6}, {0, 6}};

struct RayCase {
    const char* what;
    Vec2 origin;
    Vec2 direction;
    float distance;
    QueryFilter filter;
    const char* expected;  // object name, "-" for no hit
    float hitDistance;
    Vec2 normal;
};

QueryFilter Mask(uint32_t mask) {
    QueryFilter f;
    f.layerMask = mask;
    return f;
}
QueryFilter Depth(float lo, float hi) {
    QueryFilter f;
    f.minDepth = lo;
    f.maxDepth = hi;
    return f;
}
QueryFilter NoTriggers() {
    QueryFilter f;
    f.hitTriggers = false;
    return f;
}

TEST_F(PhysicsTest, RaysFollowTheExactRules) {
    // Along +x: wall (x 9..11, Platform layer), post (x 19.5..20.5), far (x 29..31, depth 5).
    Box("far", {30, 0, 5}, {2, 2, 1});
    Box("wall", {10, 0}, {2, 4, 1})->GetObject().SetLayer(kPlatform);
    Box("post", {20, 0});
    Circle("ball", {0, 10}, 1);
    Polygon("u", {20, 20}, kUShape);
    // Below the origin: a trigger zone (y -11..-9) above a floor (y -20.5..-19.5).
    Box("zone", {0, -10}, {2, 2, 1})->isTrigger = true;
    Box("floor", {0, -20}, {10, 1, 1});
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    const RayCase cases[] = {
        {"from outside", {0, 0}, {1, 0}, 100, {}, "wall", 9, {-1, 0}},
        {"direction need not be unit", {0, 0}, {5, 0}, 100, {}, "wall", 9, {-1, 0}},
        {"infinite length", {0, 0}, {1, 0}, inf, {}, "wall", 9, {-1, 0}},
        {"just too short", {0, 0}, {1, 0}, 8.99f, {}, "-", 0, {}},
        {"origin inside: distance 0, normal against the ray", {10, 1}, {0, 3}, 5, {}, "wall", 0, {0, -1}},
        {"origin on the boundary counts as inside", {9, 0}, {-1, 0}, 5, {}, "wall", 0, {1, 0}},
        {"zero length", {0, 0}, {1, 0}, 0, {}, "-", 0, {}},
        {"negative length", {0, 0}, {1, 0}, -5, {}, "-", 0, {}},
        {"zero direction", {10, 0}, {0, 0}, 5, {}, "-", 0, {}},
        {"NaN origin", {nan, 0}, {1, 0}, 100, {}, "-", 0, {}},
        {"NaN length", {0, 0}, {1, 0}, nan, {}, "-", 0, {}},
        {"mask without the wall's layer passes through", {0, 0}, {1, 0}, 100, Mask(1u << Layers::kDefault), "post", 19.5f, {-1, 0}},
        {"mask of the wall's layer only", {0, 0}, {1, 0}, 100, Mask(1u << kPlatform), "wall", 9, {-1, 0}},
        {"empty mask", {0, 0}, {1, 0}, 100, Mask(0), "-", 0, {}},
        {"depth range skips z = 0", {0, 0}, {1, 0}, 100, Depth(1, 10), "far", 29, {-1, 0}},
        {"depth range bounds are inclusive", {0, 0}, {1, 0}, 100, Depth(5, 5), "far", 29, {-1, 0}},
        {"circle", {0, 0}, {0, 1}, 20, {}, "ball", 9, {0, -1}},
        {"circle grazed off centre", {0.6f, 0}, {0, 1}, 20, {}, "ball", 10 - 0.8f, {0.6f, -0.8f}},
        {"concave: down through the notch to its floor", {23, 30}, {0, -1}, 20, {}, "u", 8, {0, 1}},
        {"concave: origin in the notch is outside", {23, 24}, {0, -1}, 20, {}, "u", 2, {0, 1}},
        {"concave: across the arms", {15, 24}, {1, 0}, 20, {}, "u", 5, {-1, 0}},
        {"concave: out of the notch's mouth misses", {23, 24}, {0, 1}, 20, {}, "-", 0, {}},
        {"triggers are seen", {0, 0}, {0, -1}, 30, {}, "zone", 9, {0, 1}},
        {"triggers can be skipped", {0, 0}, {0, -1}, 30, NoTriggers(), "floor", 19.5f, {0, 1}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        RayHit hit = physics.Raycast(c.origin, c.direction, c.distance, c.filter);
        ASSERT_EQ(NameOf(hit), c.expected);
        if (!hit) continue;
        EXPECT_NEAR(hit.distance, c.hitDistance, kTol);
        EXPECT_NEAR(hit.normal.x, c.normal.x, kTol);
        EXPECT_NEAR(hit.normal.y, c.normal.y, kTol);
        Vec2 unit = c.direction.Normalized();
        EXPECT_NEAR(hit.point.x, c.origin.x + unit.x * c.hitDistance, kTol);
        EXPECT_NEAR(hit.point.y, c.origin.y + unit.y * c.hitDistance, kTol);
        if (std::isfinite(c.distance)) {
            EXPECT_NEAR(hit.fraction, c.hitDistance / c.distance, kTol);
        }
    }
    EXPECT_EQ(physics.RaysCast(), std::size(cases));
}

TEST_F(PhysicsTest, AllHitsComeNearestFirstAndSpansKeepTheNearest) {
    // Created far to near so that creation order cannot pass for distance order.
    Box("far", {30, 0}, {2, 2, 1});
    Box("post", {20, 0});
    Box("wall", {10, 0}, {2, 4, 1});
    Box("start", {0, 0})->isTrigger = true;  // holds the origin: distance 0

    std::vector<RayHit> all;
    physics.RaycastAll({0, 0}, {1, 0}, 100, all);
    std::vector<std::string> names;
    for (const RayHit& h : all) names.push_back(NameOf(h));
    EXPECT_EQ(names, (std::vector<std::string>{"start", "wall", "post", "far"}));
    ASSERT_EQ(all.size(), 4u);
    EXPECT_FLOAT_EQ(all[0].distance, 0);
    EXPECT_FLOAT_EQ(all[1].distance, 9);
    EXPECT_FLOAT_EQ(all[2].distance, 19.5f);
    EXPECT_FLOAT_EQ(all[3].distance, 29);

    RayHit two[2];
    ASSERT_EQ(physics.Raycast({0, 0}, {1, 0}, 100, two, NoTriggers()), 2);
    EXPECT_EQ(NameOf(two[0]), "wall");
    EXPECT_EQ(NameOf(two[1]), "post");

    RayHit many[8];
    EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}, 25, many), 3);  // far is out of reach
    physics.RaycastAll({0, 0}, {1, 0}, 0, all);
    EXPECT_TRUE(all.empty());  // cleared even when the ray is rejected
}

TEST_F(PhysicsTest, DisabledAndInactiveCollidersVanishAtOnce) {
    BoxCollider* wall = Box("wall", {10, 0}, {2, 4, 1});
    Object* parent = Make("parent", {});
    Object* child = scene.CreateObject("child", parent);
    child->GetTransform().SetLocalPosition({20, 0});
    child->AddComponent<BoxCollider>();
    auto nearest = [&] { return NameOf(physics.Raycast({0, 0}, {1, 0}, 100)); };

    ASSERT_EQ(nearest(), "wall");
    wall->SetEnabled(false);
    EXPECT_EQ(nearest(), "child");
    parent->SetActive(false);  // the child goes with its parent
    EXPECT_EQ(nearest(), "-");
    parent->SetActive(true);
    wall->SetEnabled(true);
    EXPECT_EQ(nearest(), "wall");
    scene.Destroy(&wall->GetObject());  // freed at the end of the frame, gone now
    EXPECT_EQ(nearest(), "child");
    engine.Step(1.0f / 60);
    EXPECT_EQ(nearest(), "child");
}

TEST_F(PhysicsTest, ShapesFollowPositionRotationScaleAndOffset) {
    // A unit box scaled (240, 48) is a 240 x 48 box.
    BoxCollider* slab = Box("slab", {0, 0}, {240, 48, 1});
    auto hitDistance = [&](Vec2 origin, Vec2 dir) {
        RayHit h = physics.Raycast(origin, dir, 1000);
        return h ? h.distance : -1.0f;
    };
    EXPECT_NEAR(hitDistance({-200, 0}, {1, 0}), 80, kTol);
    EXPECT_NEAR(hitDistance({0, -100}, {0, 1}), 76, kTol);
    EXPECT_NEAR(slab->WorldBounds().Size().x, 240, kTol);

    // Queries see a move at once, without a physics step.
    slab->GetTransform().SetLocalRotation(90);
    EXPECT_NEAR(hitDistance({-200, 0}, {1, 0}), 176, 1e-3f);
    slab->GetTransform().SetLocalRotation(0);
    slab->SetOffset({0.5f, 0});  // local units: scaled by 240
    EXPECT_NEAR(hitDistance({-200, 0}, {1, 0}), 200, kTol);

    // A diamond: a 2 x 2 box turned 45 degrees, hit on its upper-left face.
    Box("diamond", {0, 300}, {2, 2, 1}, 45);
    RayHit h = physics.Raycast({-5, 300.5f}, {1, 0}, 10);
    ASSERT_EQ(NameOf(h), "diamond");
    EXPECT_NEAR(h.distance, 5 + 0.5f - std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(h.normal.x, -std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(h.normal.y, std::sqrt(0.5f), 1e-3f);

    // Through a scaled parent: child at local (1, 0) under scale 2 sits at x 2, 2 wide.
    Object* parent = Make("parent", {0, -300}, {2, 2, 1});
    Object* child = scene.CreateObject("child", parent);
    child->GetTransform().SetLocalPosition({1, 0});
    child->AddComponent<CircleCollider>();  // radius 0.5 -> 1
    EXPECT_NEAR(hitDistance({-10, -300}, {1, 0}), 11, kTol);
    parent->GetTransform().SetLocalPosition({5, -300});
    EXPECT_NEAR(hitDistance({-10, -300}, {1, 0}), 16, kTol);
}

TEST_F(PhysicsTest, ShapeFieldChangesReachTheQueries) {
    // Set right after AddComponent, as gameplay does: the first query sees it.
    BoxCollider* box = Box("box", {10, 0});
    box->size = {4, 4};
    EXPECT_NEAR(physics.Raycast({0, 0}, {1, 0}, 100).distance, 8, kTol);
    box->SetSize({6, 6});
    EXPECT_NEAR(physics.Raycast({0, 0}, {1, 0}, 100).distance, 7, kTol);
    box->size = {20, 20};  // a plain write counts once ShapeChanged() says so
    box->ShapeChanged();
    engine.Step(0.02f);
    EXPECT_NEAR(physics.Raycast({-10, 0}, {1, 0}, 100).distance, 10, kTol);

    PolygonCollider* poly = Polygon("poly", {0, 100}, {{0, 0}, {1, 0}, {0, 1}});
    poly->SetPoints(std::vector<Vec2>{{0, 0}, {10, 0}, {10, 5}, {0, 5}});
    RayHit h = physics.Raycast({5, 90}, {0, 1}, 20);
    EXPECT_EQ(NameOf(h), "poly");
    EXPECT_NEAR(h.distance, 10, kTol);
    EXPECT_TRUE(physics.OverlapPoint({9, 104}) == poly);

    // An open polyline has no inside: rays touch its segments only.
    auto* edge = Make("edge", {0, 200})->AddComponent<EdgeCollider>();
    edge->SetPoints(std::vector<Vec2>{{0, 0}, {10, 0}, {10, 10}});
    EXPECT_NEAR(physics.Raycast({5, 195}, {0, 1}, 20).distance, 5, kTol);
    EXPECT_NEAR(physics.Raycast({5, 205}, {1, 0}, 20).distance, 5, kTol);  // from "inside" the L
    EXPECT_EQ(physics.OverlapPoint({5, 205}), nullptr);
}

TEST_F(PhysicsTest, BadGeometryIsNeverHitAndNeverReachesTheTree) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LogCapture log;
    BoxCollider* box = Box("box", {10, 0});
    box->GetTransform().SetLocalScale({nan, 1, 1});
    Make("empty", {20, 0})->AddComponent<PolygonCollider>();  // no points yet: fine, and silent
    Box("remote", {1e18f, 0}, {1e17f, 1e17f, 1});             // finite, but out of the world
    Box("far", {30, 0});
    EXPECT_EQ(NameOf(physics.Raycast({0, 0}, {1, 0}, 100)), "far");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("\"box\""));
    EXPECT_TRUE(log.Contains("\"remote\""));
    std::vector<Collider*> found;
    EXPECT_EQ(physics.OverlapCircle({10, 0}, 5, found), 0);
    EXPECT_EQ(physics.OverlapCircle({nan, 0}, 5, found), 0);
    EXPECT_EQ(physics.OverlapBox({0, 0}, {nan, 1}, 0, found), 0);
    EXPECT_EQ(physics.OverlapPoint({1e18f, 0}), nullptr);
    EXPECT_EQ(NameOf(physics.Raycast({1e18f, 0}, {1, 0}, 1e30f)), "-");
    engine.Step(0.02f);
    box->GetTransform().SetLocalScale({1, 1, 1});  // mended: back in the tree
    EXPECT_EQ(NameOf(physics.Raycast({0, 0}, {1, 0}, 100)), "box");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);  // once per fault, not per query
}

TEST_F(PhysicsTest, OverlapsAreExactAndFiltered) {
    PolygonCollider* u = Polygon("u", {0, 0}, kUShape);
    CircleCollider* ball = Circle("ball", {20, 0}, 1);
    BoxCollider* zone = Box("zone", {20, 0}, {4, 4, 1});
    zone->isTrigger = true;
    zone->GetObject().SetLayer(kPlatform);
    std::vector<Collider*> found;

    EXPECT_EQ(physics.OverlapPoint({3, 4}), nullptr);  // in the notch
    EXPECT_EQ(physics.OverlapPoint({1, 4}), u);        // in an arm
    EXPECT_EQ(physics.OverlapPoint({2, 4}), u);        // on the boundary
    EXPECT_EQ(physics.OverlapPointAll({20, 0}, found), 2);
    EXPECT_EQ(found, (std::vector<Collider*>{ball, zone}));
    EXPECT_EQ(physics.OverlapPointAll({20, 0}, found, NoTriggers()), 1);
    EXPECT_EQ(physics.OverlapPointAll({20, 0}, found, Mask(1u << kPlatform)), 1);
    EXPECT_EQ(found[0], zone);

    // A circle in the notch that does not reach its walls, then one that does.
    EXPECT_EQ(physics.OverlapCircle({3, 4}, 0.9f, found), 0);
    EXPECT_EQ(physics.OverlapCircle({3, 4}, 1.0f, found), 1);  // touching counts
    // A circle wholly inside an arm (no edge crossing) still overlaps.
    EXPECT_EQ(physics.OverlapCircle({1, 1}, 0.2f, found), 1);
    // Circle against circle: centres 3 apart, radii 1 + 2 touch.
    EXPECT_EQ(physics.OverlapCircle({17, 0}, 1.9f, found, NoTriggers()), 0);
    EXPECT_EQ(physics.OverlapCircle({17, 0}, 2.0f, found, NoTriggers()), 1);

    // A box standing in the notch clear of its floor; turned 90 it spans the arms.
    EXPECT_EQ(physics.OverlapBox({3, 4.5f}, {1, 4}, 0, found), 0);
    EXPECT_EQ(physics.OverlapBox({3, 4.5f}, {1, 4}, 90, found), 1);
    EXPECT_EQ(physics.OverlapBox({3, 3}, {1, 2}, 0, found), 1);  // down to the floor
    // A box around everything contains shapes with no crossing edges.
    EXPECT_EQ(physics.OverlapBox({10, 0}, {100, 100}, 30, found), 3);
    EXPECT_EQ(physics.OverlapBox({10, 0}, {100, 100}, 30, found, Depth(1, 2)), 0);
}

// Records every trigger call on its object as "enter:other".
class TriggerLog : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void Add(const char* what, Collider& other) {
        log->push_back(GetObject().Name() + "." + what + ":" + other.GetObject().Name());
    }
    void OnTriggerEnter(Collider& other) override { Add("enter", other); }
    void OnTriggerStay(Collider& other) override { Add("stay", other); }
    void OnTriggerLeave(Collider& other) override { Add("leave", other); }
};

class TriggerTest : public PhysicsTest {
protected:
    std::vector<std::string> log;
    Object* Logged(Object* o) {
        o->AddComponent<TriggerLog>()->log = &log;
        return o;
    }
    std::vector<std::string> StepAndTake() {
        log.clear();
        engine.Step(0.02f);  // one physics step
        return log;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(TriggerTest, EnterStayLeaveOnBothSidesIncludingDisableMidContact) {
    BoxCollider* zone = Box("zone", {0, 0}, {2, 2, 1});
    zone->isTrigger = true;
    Logged(&zone->GetObject());
    BoxCollider* mover = Box("mover", {5, 0});
    mover->GetObject().SetLayer(kPlatform);  // any layer
    Logged(&mover->GetObject());
    Transform& t = mover->GetTransform();

    EXPECT_EQ(StepAndTake(), Lines{});
    t.SetLocalPosition({1.5f, 0});  // edges touch: closed shapes overlap
    EXPECT_EQ(StepAndTake(), (Lines{"zone.enter:mover", "mover.enter:zone"}));
    EXPECT_EQ(StepAndTake(), (Lines{"zone.stay:mover", "mover.stay:zone"}));
    t.SetLocalPosition({0.5f, 0});
    EXPECT_EQ(StepAndTake(), (Lines{"zone.stay:mover", "mover.stay:zone"}));

    mover->SetEnabled(false);
    EXPECT_EQ(StepAndTake(), (Lines{"zone.leave:mover", "mover.leave:zone"}));
    EXPECT_EQ(StepAndTake(), Lines{});
    mover->SetEnabled(true);
    EXPECT_EQ(StepAndTake(), (Lines{"zone.enter:mover", "mover.enter:zone"}));
    zone->GetObject().SetActive(false);  // the trigger's own side switched off
    EXPECT_EQ(StepAndTake(), (Lines{"zone.leave:mover", "mover.leave:zone"}));
    zone->GetObject().SetActive(true);
    EXPECT_EQ(StepAndTake(), (Lines{"zone.enter:mover", "mover.enter:zone"}));
    t.SetLocalPosition({1.6f, 0});
    EXPECT_EQ(StepAndTake(), (Lines{"zone.leave:mover", "mover.leave:zone"}));

    // Destroyed mid-contact: the contact is dropped, nothing is called with it.
    t.SetLocalPosition({0, 0});
    EXPECT_EQ(StepAndTake(), (Lines{"zone.enter:mover", "mover.enter:zone"}));
    scene.Destroy(&mover->GetObject());
    EXPECT_EQ(StepAndTake(), Lines{});
    EXPECT_EQ(StepAndTake(), Lines{});
}

// Pairs whose shapes stay as they were are not tested again; they must still
// wake when something reaches them: the blob walking in, the reform pulse
// growing over a platform, a platform's outline changing under a volume, and
// a volume that meets only the blob never hears its resting neighbours.
TEST_F(TriggerTest, RestingPairsWakeWhenTheBlobOrAPulseReachesThem) {
    BoxCollider* ground = Box("ground", {0, -2}, {20, 2, 1});
    Logged(&ground->GetObject());
    BoxCollider* zone = Box("zone", {0, 0}, {2, 2, 1});
    zone->isTrigger = true;
    Logged(&zone->GetObject());
    PolygonCollider* far = Polygon("far", {40, 0}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    Logged(&far->GetObject());
    CircleCollider* pulse = Circle("pulse", {35, 1}, 0.1f);
    pulse->isTrigger = true;
    Logged(&pulse->GetObject());
    BoxCollider* volume = Box("volume", {-6, -1}, {3, 3, 1});
    volume->isTrigger = true;
    volume->meetsOnly = [](const Collider& other) { return other.GetObject().Name() == "blob"; };
    volume->ShapeChanged();
    Logged(&volume->GetObject());

    // The zone lies on the ground for good, in line with the ground resting.
    EXPECT_EQ(StepAndTake(), (Lines{"zone.enter:ground", "ground.enter:zone"}));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(StepAndTake(), (Lines{"zone.stay:ground", "ground.stay:zone"}));

    BoxCollider* blob = Box("blob", {-20, 5});
    Logged(&blob->GetObject());
    StepAndTake();
    blob->GetTransform().SetLocalPosition({-6, 0});  // into the volume, not the zone
    // (Enters come before stays, leaves last.)
    EXPECT_EQ(StepAndTake(), (Lines{"volume.enter:blob", "blob.enter:volume", "zone.stay:ground", "ground.stay:zone"}));
    blob->GetTransform().SetLocalPosition({1, 0.5f});  // out of the volume, into the zone
    EXPECT_EQ(StepAndTake(), (Lines{"zone.enter:blob", "blob.enter:zone", "zone.stay:ground", "ground.stay:zone",
                                    "volume.leave:blob", "blob.leave:volume"}));

    // The pulse grows until it reaches the far platform.
    blob->GetTransform().SetLocalPosition({-20, 5});
    StepAndTake();
    pulse->SetRadius(6);
    EXPECT_EQ(StepAndTake(), (Lines{"pulse.enter:far", "far.enter:pulse", "zone.stay:ground", "ground.stay:zone"}));
    // The far platform's outline pulls back out of the pulse: the pair ends.
    far->SetPoints(std::vector<Vec2>{{3, 0}, {5, 0}, {5, 2}, {3, 2}});
    EXPECT_EQ(StepAndTake(), (Lines{"zone.stay:ground", "ground.stay:zone", "pulse.leave:far", "far.leave:pulse"}));
}

// The physics' count of changes around a collider moves when something in
// its box changes, comes or goes, and stays while far colliders move: what a
// reset beam relies on to keep its rays' answers.
TEST_F(PhysicsTest, ChangesAroundFollowOnlyWhatTouchesTheBox) {
    BoxCollider* beam = Box("beam", {0, 0}, {2, 10, 1});
    BoxCollider* far = Box("far", {100, 0});
    BoxCollider* floor = Box("floor", {0, -5.5f}, {4, 2, 1});
    uint64_t count = physics.ChangesAround(*beam);
    auto moved = [&] {
        const uint64_t now = physics.ChangesAround(*beam);
        const bool changed = now != count;
        count = now;
        return changed;
    };
    for (int i = 0; i < 5; ++i) {
        far->GetTransform().SetLocalPosition({100.0f + static_cast<float>(i), 0});
        EXPECT_FALSE(moved()) << "a far collider moved";
    }
    floor->SetSize({4, 3});
    EXPECT_TRUE(moved()) << "the floor under the beam changed shape";
    far->GetTransform().SetLocalPosition({0.5f, 2});
    EXPECT_TRUE(moved()) << "a collider came into the beam";
    far->GetTransform().SetLocalPosition({100, 0});
    EXPECT_TRUE(moved()) << "it left again";
    EXPECT_FALSE(moved());
    BoxCollider* newcomer = Box("newcomer", {0, 3});
    EXPECT_TRUE(moved()) << "a collider was added inside";
    newcomer->SetEnabled(false);
    EXPECT_TRUE(moved()) << "and switched off";
    beam->GetTransform().SetLocalPosition({0, 1});
    EXPECT_TRUE(moved()) << "the beam itself moved";
}

TEST_F(TriggerTest, TwoTriggersMeetOnceAndAnObjectNeverTouchesItself) {
    BoxCollider* solo = Box("solo", {50, 0});
    solo->isTrigger = true;
    Logged(&solo->GetObject())->AddComponent<CircleCollider>();  // its own body: no contact
    BoxCollider* a = Box("a", {0, 0});
    a->isTrigger = true;
    Logged(&a->GetObject());
    BoxCollider* b = Box("b", {0.5f, 0});
    b->isTrigger = true;
    Logged(&b->GetObject());
    EXPECT_EQ(StepAndTake(), (Lines{"a.enter:b", "b.enter:a"}));
    EXPECT_EQ(StepAndTake(), (Lines{"a.stay:b", "b.stay:a"}));
}

// On its first trigger call, destroys or switches off something.
class Vandal : public Component {
public:
    enum class Mode { DestroyOtherNow, DisableOther, DisableOwnTrigger } mode = Mode::DestroyOtherNow;
    int calls = 0;
    void OnTriggerEnter(Collider& other) override {
        if (++calls > 1) return;
        switch (mode) {
            case Mode::DestroyOtherNow: GetScene().DestroyImmediate(&other.GetObject()); break;
            case Mode::DisableOther: other.SetEnabled(false); break;
            case Mode::DisableOwnTrigger: GetComponent<Collider>()->SetEnabled(false); break;
        }
    }
};

TEST_F(TriggerTest, HandlersMayDestroyOrDisableDuringDispatch) {
    struct Case {
        const char* what;
        Vandal::Mode mode;
        Lines firstStep;  // what the bodies' loggers see
        Lines secondStep;
    };
    const Case cases[] = {
        {"b1 destroyed by the zone's Enter: no call with it, now or later", Vandal::Mode::DestroyOtherNow,
         {"b2.enter:zone"}, {"b2.stay:zone"}},
        // An Enter goes to both sides once begun, so the Leave that follows has its Enter.
        {"b1 disabled by the zone's Enter", Vandal::Mode::DisableOther, {"b1.enter:zone", "b2.enter:zone"},
         {"b2.stay:zone", "b1.leave:zone"}},
        {"the zone disables itself: b2 never entered, so it gets no Leave", Vandal::Mode::DisableOwnTrigger,
         {"b1.enter:zone"}, {"b1.leave:zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Clear();
        physics.ResetContacts();
        BoxCollider* zone = Box("zone", {0, 0}, {4, 4, 1});
        zone->isTrigger = true;
        zone->GetObject().AddComponent<Vandal>()->mode = c.mode;
        Logged(&Box("b1", {0, 0})->GetObject());
        Logged(&Box("b2", {1, 0})->GetObject());
        EXPECT_EQ(StepAndTake(), c.firstStep);
        EXPECT_EQ(StepAndTake(), c.secondStep);
    }
}

TEST_F(PhysicsTest, SteadyStateQueriesAndStepsDoNotAllocate) {
    for (int i = 0; i < 50; ++i) Box("box" + std::to_string(i), {float(i) * 3, 0});
    BoxCollider* zone = Box("zone", {0, 0}, {20, 4, 1});
    zone->isTrigger = true;
    PolygonCollider* contour = Polygon("contour", {0, 0}, kUShape);
    std::vector<Vec2> moved = kUShape;
    std::vector<RayHit> all;
    std::vector<Collider*> found;
    RayHit few[4];
    auto frame = [&](int k) {
        for (Vec2& p : moved) p.y += 0.01f;
        contour->SetPoints(moved);
        contour->GetTransform().SetLocalPosition({float(k % 7), 0});
        physics.Step(scene);
        physics.Raycast({-5, 0}, {1, 0}, 200);
        physics.Raycast({-5, 0}, {1, 0}, 200, few);
        physics.RaycastAll({-5, 0}, {1, 0}, 200, all);
        physics.OverlapCircle({10, 0}, 5, found);
        physics.OverlapBox({10, 0}, {8, 2}, 30, found);
        physics.OverlapPointAll({3, 0}, found);
    };
    for (int k = 0; k < 20; ++k) frame(k);  // warm-up: scratch buffers reach their size
    test::g_allocations = 0;
    test::g_countAllocations = true;
    for (int k = 20; k < 120; ++k) frame(k);
    test::g_countAllocations = false;
    EXPECT_EQ(test::g_allocations.load(), 0);
    EXPECT_EQ(all.size(), 51u);
}

TEST(ColliderRegistry, LevelsCanSetEveryColliderField) {
    Engine engine{EngineOptions{}};
    auto set = [](Component& c, const TypeInfo& type, const char* field, FieldValue v) {
        const FieldInfo* info = type.FindField(field);
        ASSERT_NE(info, nullptr) << type.name << "." << field;
        std::string error;
        EXPECT_TRUE(info->set(c, v, error)) << error;
    };
    FieldValue vec;
    vec.kind = FieldKind::Vec2;
    vec.vec = {3, 4, 0};
    FieldValue yes;
    yes.kind = FieldKind::Bool;
    yes.boolean = true;
    FieldValue number;
    number.kind = FieldKind::Float;
    number.number = 2;
    FieldValue points;
    points.kind = FieldKind::Vec2List;
    points.vecs = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

    for (const char* name : {"BoxCollider", "CircleCollider", "PolygonCollider", "EdgeCollider"}) {
        SCOPED_TRACE(name);
        const TypeInfo* type = ComponentRegistry::Get().Find(name);
        ASSERT_NE(type, nullptr);
        Object* o = engine.GetScene().CreateObject(name);
        auto* c = static_cast<Collider*>(o->AddComponent(type->create()));
        set(*c, *type, "Offset", vec);
        set(*c, *type, "IsTrigger", yes);
        EXPECT_EQ(c->offset, Vec2(3, 4));
        EXPECT_TRUE(c->isTrigger);
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            set(*c, *type, "Size", vec);
            EXPECT_EQ(box->size, Vec2(3, 4));
        } else if (auto* circle = dynamic_cast<CircleCollider*>(c)) {
            set(*c, *type, "Radius", number);
            EXPECT_EQ(circle->radius, 2);
        } else {
            set(*c, *type, "Points", points);
            EXPECT_EQ(c->WorldShape().points.size(), 3u);
        }
    }
}

}  // namespace
}  // namespace sq
