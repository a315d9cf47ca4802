// What a hit collider is, and the edge rays of a platform-sized collider.
#include <gtest/gtest.h>

#include <array>

#include "core/ExtentionMethods.h"
#include "core/RaycastCollisionDetection.h"
#include "core/UtilityFunctions.h"
#include "mechanisms/Platform.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace sq {
namespace {

class Button : public Component, public ICollision {
public:
    COLLISIONTYPE GetCollisionType() const override { return COLLISIONTYPE::COLLECTIBLE; }
};

class CollisionHelpers : public ::testing::Test {
protected:
    Engine engine{EngineOptions{}};
    Scene& scene = engine.GetScene();

    BoxCollider* Box(const char* name, Vec2 centre, Vec2 size, Object* parent = nullptr) {
        Object* o = scene.CreateObject(name, parent);
        o->GetTransform().SetPosition(centre);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
};

TEST_F(CollisionHelpers, OneWayNeedsTheInterfaceOnTheCollidersOwnObject) {
    BoxCollider* own = Box("own", {0, 0}, {10, 10});
    own->GetObject().AddComponent<Platform>()->Type = PlatformType::ONE_WAY;
    EXPECT_TRUE(ExtentionMethods::IsOneWayPlatform(own));

    // A parent one-way platform with a plain child collider: the child is solid.
    Object* parent = scene.CreateObject("parent");
    parent->AddComponent<Platform>()->Type = PlatformType::ONE_WAY;
    BoxCollider* child = Box("child", {20, 0}, {10, 10}, parent);
    EXPECT_FALSE(ExtentionMethods::IsOneWayPlatform(child));
    EXPECT_EQ(Platform::Of(child), parent->GetComponent<Platform>());
    EXPECT_EQ(ExtentionMethods::GetICollision(child), parent->GetComponent<Platform>());

    // Another interface answering something else first: not a one-way platform.
    BoxCollider* button = Box("button", {40, 0}, {10, 10});
    button->GetObject().AddComponent<Button>();
    button->GetObject().AddComponent<Platform>()->Type = PlatformType::ONE_WAY;
    EXPECT_FALSE(ExtentionMethods::IsOneWayPlatform(button));

    BoxCollider* hard = Box("hard", {60, 0}, {10, 10});
    hard->GetObject().AddComponent<Platform>();
    EXPECT_FALSE(ExtentionMethods::IsOneWayPlatform(hard));
    BoxCollider* bare = Box("bare", {80, 0}, {10, 10});
    EXPECT_FALSE(ExtentionMethods::IsOneWayPlatform(bare));
    EXPECT_EQ(Platform::Of(bare), nullptr);
    EXPECT_FALSE(ExtentionMethods::IsOneWayPlatform(nullptr));
}

TEST_F(CollisionHelpers, RaycastReturnsTheNearestHitOrAnEmptyOne) {
    Box("wall", {50, 0}, {10, 100});
    std::array<RayHit, 1> buffer{};
    const RayHit hit = UtilityFunctions::Raycast(engine.GetPhysics(), {0, 0}, {1, 0}, buffer, 100, 0xFFFFFFFFu);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 45, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
    const RayHit miss = UtilityFunctions::Raycast(engine.GetPhysics(), {0, 0}, {-1, 0}, buffer, 100, 0xFFFFFFFFu);
    EXPECT_FALSE(miss);
    EXPECT_EQ(miss.point, Vec2());
    EXPECT_EQ(miss.distance, 0);
    EXPECT_EQ(miss.fraction, 0);
    // Wrong layer and a depth range that excludes the wall.
    Physics& physics = engine.GetPhysics();
    EXPECT_FALSE(UtilityFunctions::Raycast(physics, {0, 0}, {1, 0}, buffer, 100, Layers::Mask({"Platform"})));
    EXPECT_FALSE(UtilityFunctions::Raycast(physics, {0, 0}, {1, 0}, buffer, 100, 0xFFFFFFFFu, false, Color::White(), 1, 5));
}

TEST_F(CollisionHelpers, RaySpacingSpansTheShrunkenBounds) {
    BoxCollider* platform = Box("platform", {0, 0}, {110, 30});
    RaycastCollisionDetection detection(platform, 5, 1, 6);
    EXPECT_EQ(detection.HorizontalRayCount, 2);  // clamped
    EXPECT_EQ(detection.VerticalRayCount, 6);
    EXPECT_FLOAT_EQ(detection.HorizontalRaySpacing, 20.0f / 1);
    EXPECT_FLOAT_EQ(detection.VerticalRaySpacing, 100.0f / 5);
}

// A self-moving platform learns from the side which way it carries a body or
// is blocked; every face must be told apart, including bodies only touching it.
TEST_F(CollisionHelpers, CollisionSideFindsTheFaceABodyLiesAgainst) {
    BoxCollider* platform = Box("platform", {0, 0}, {100, 40});  // x -50..50, y -20..20
    RaycastCollisionDetection detection(platform, 2, 4, 6);
    struct Case {
        Vec2 centre, size;
        COLLISIONSIDE side;
    };
    const Case cases[] = {
        {{-60, 0}, {20, 20}, COLLISIONSIDE::LEFT},     // touching the left face
        {{61, 5}, {20, 10}, COLLISIONSIDE::RIGHT},     // one unit away
        {{10, 30}, {30, 20}, COLLISIONSIDE::TOP},      // resting on top
        {{-30, -29}, {20, 20}, COLLISIONSIDE::BOTTOM}, // just sunk into the bottom
        {{0, 100}, {20, 20}, COLLISIONSIDE::UNKNOWN},  // far above
        {{80, 0}, {20, 20}, COLLISIONSIDE::UNKNOWN},   // beyond the skin
    };
    for (const Case& c : cases) {
        BoxCollider* body = Box("body", c.centre, c.size);
        EXPECT_EQ(detection.GetCollisionSide(*body), c.side) << "body at " << c.centre.x << ", " << c.centre.y;
        scene.DestroyImmediate(&body->GetObject());
    }
}

TEST_F(CollisionHelpers, MovementRaysStopAtTheNearestObstacleAndIgnoreTheirOwnCollider) {
    BoxCollider* squasher = Box("squasher", {0, 100}, {40, 40});  // bottom face at y = 80
    Box("floor", {0, -10}, {400, 20});                           // top at y = 0
    Box("ledge", {15, 50}, {10, 10});                            // top at y = 55, under the right part
    RaycastCollisionDetection detection(squasher, 1, 3, 3);
    const RayHit down = detection.VerticalCollisionDetection(Vec3{0, -100, 0}, 0xFFFFFFFFu);
    ASSERT_TRUE(down);
    EXPECT_EQ(&down.collider->GetObject(), scene.FindObject("ledge"));
    EXPECT_NEAR(down.distance, 81 - 55, 1e-3f);  // from the shrunken face, one skin inside
    EXPECT_FALSE(detection.VerticalCollisionDetection(Vec3{0, 10, 0}, 0xFFFFFFFFu));
    EXPECT_FALSE(detection.HorizontalCollisionDetection(Vec3{0, -5, 0}, 0xFFFFFFFFu));  // no sideways part
    Box("wall", {60, 100}, {10, 100});  // left face at x = 55
    const RayHit right = detection.HorizontalCollisionDetection(Vec3{50, 0, 0}, 0xFFFFFFFFu);
    ASSERT_TRUE(right);
    EXPECT_NEAR(right.distance, 55 - 19, 1e-3f);
}

}  // namespace
}  // namespace sq
