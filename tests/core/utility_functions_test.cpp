/*
 * Checks the pure helpers in core by value: range mapping, a bobbing wave, a point-in-rectangle
 * test, path and vector helpers, the damped spring and a curve point with its control points. No
 * level is loaded, and each test builds its own data, so they can run in any order. Tests with
 * many inputs loop over a table, so a new edge case is one more row. Exact comparison is kept for
 * results that need no rounding; trigonometry and the spring get a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/BezeirPoint.h"
#include "core/Spring.h"
#include "core/UtilityFunctions.h"

namespace sq {
namespace {

using U = UtilityFunctions;

TEST(UtilityFunctions, MapClampsToTheDestinationRange) {
    struct Case {
        float value, iMin, iMax, dMin, dMax, expected;
    };
    // The fraction along the source is held to 0..1 before it is applied. For the reversed source,
    // (-5 - 10) / (0 - 10) = 1.5 becomes 1 and gives 1; for the reversed destination, 4.2 becomes
    // 1 and gives 100.
    const Case cases[] = {
        {5, 0, 10, 100, 200, 150},
        {-3, 0, 10, 100, 200, 100},   // below the source: nearer bound
        {42, 0, 10, 100, 200, 200},   // above the source
        {42, 0, 10, 200, 100, 100},   // reversed destination
        {-5, 10, 0, 0, 1, 1},         // reversed source
        {7, 3, 3, 10, 20, 10},        // empty source range: no NaN
    };
    for (const Case& c : cases) {
        const float r = U::Map(c.value, c.iMin, c.iMax, c.dMin, c.dMax);
        EXPECT_FLOAT_EQ(r, c.expected) << "Map(" << c.value << ", " << c.iMin << ", " << c.iMax << ")";
    }
}

TEST(UtilityFunctions, BobWaveSwingsBetweenItsBoundsAndIsZeroWithoutDuration) {
    // Without a duration the result is 0 even where 0 lies outside the bounds, as with 3..9 here.
    EXPECT_EQ(U::BobWave(3, 9, 0, 0.25f, 1.0f), 0.0f);
    EXPECT_EQ(U::BobWave(-40, 40, 0, 0, 123.0f), 0.0f);
    // Period 2 s from 10 to 20: the middle at t = 0, the top a quarter period later.
    EXPECT_NEAR(U::BobWave(10, 20, 2, 0, 0.0f), 15.0f, 1e-4f);
    EXPECT_NEAR(U::BobWave(10, 20, 2, 0, 0.5f), 20.0f, 1e-4f);
    // 1.5 s is three quarters of the period, where the sine is -1: 15 - 5 = 10.
    EXPECT_NEAR(U::BobWave(10, 20, 2, 0, 1.5f), 10.0f, 1e-4f);
    // An offset of a quarter period starts at the top.
    EXPECT_NEAR(U::BobWave(10, 20, 2, 0.25f, 0.0f), 20.0f, 1e-4f);
}

TEST(UtilityFunctions, WithinPointRectIsStrictOnEveryEdge) {
    const Vec3 centre{10, 20, 0};
    const Vec2 size{4, 6};  // x 8..12, y 17..23
    struct Case {
        Vec3 p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20, 0}, true}, {{8.01f, 22.99f, 0}, true}, {{8, 20, 0}, false}, {{12, 20, 0}, false},
        {{10, 17, 0}, false}, {{10, 23, 0}, false},      {{13, 20, 0}, false}, {{10, 16, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U::WithinPointRect(c.p, centre, size), c.inside) << c.p.ToString();
        // The overload taking width and height separately must agree with the one above on every
        // row, edges included.
        EXPECT_EQ(U::WithinPointRect(c.p, centre, 4, 6, true, Color::White(), Color::Black()), c.inside);
    }
}

TEST(UtilityFunctions, OppositeSides) {
    // The last row casts a number to the enum to check that an unexpected value falls back to
    // UNKNOWN.
    const std::pair<COLLISIONSIDE, COLLISIONSIDE> cases[] = {
        {COLLISIONSIDE::LEFT, COLLISIONSIDE::RIGHT},     {COLLISIONSIDE::RIGHT, COLLISIONSIDE::LEFT},
        {COLLISIONSIDE::TOP, COLLISIONSIDE::BOTTOM},     {COLLISIONSIDE::BOTTOM, COLLISIONSIDE::TOP},
        {COLLISIONSIDE::UNKNOWN, COLLISIONSIDE::UNKNOWN}, {static_cast<COLLISIONSIDE>(17), COLLISIONSIDE::UNKNOWN},
    };
    for (auto [side, opposite] : cases) EXPECT_EQ(U::GetOppositeCollisionSide(side), opposite);
}

TEST(UtilityFunctions, SceneNameFromPath) {
    // The name runs from the last slash to the last dot after it, so a dot in a folder name cuts
    // nothing and "World-1-0.old" keeps its inner dot.
    const std::pair<const char*, const char*> cases[] = {
        {"assets/levels/World-1-0.tmj", "World-1-0"},
        {"assets/levels/World-1-0.old.tmj", "World-1-0.old"},
        {"levels/Sandbox.tmj", "Sandbox"},
        {"Sandbox.tmj", "Sandbox"},
        {"a/b.c/World-2-3.tmj", "World-2-3"},
        {"a/b.c/NoExtension", "NoExtension"},
        {"", ""},
    };
    for (auto [path, name] : cases) EXPECT_EQ(U::GetSceneNameFromScenePath(path), name) << path;
}

TEST(UtilityFunctions, RotateVectorIsCounterClockwiseInDegrees) {
    const Vec2 r = U::RotateVector(90, {1, 0});
    EXPECT_NEAR(r.x, 0, 1e-6f);
    EXPECT_NEAR(r.y, 1, 1e-6f);
    // A negative angle turns clockwise: x = sin(-30°) = -0.5 and y = -cos(-30°) = -0.866.
    const Vec2 q = U::RotateVector(-30, {0, -1});
    EXPECT_NEAR(q.x, -0.5f, 1e-6f);
    EXPECT_NEAR(q.y, -std::sqrt(3.0f) / 2, 1e-6f);
    // Scaling works in the plane only: z comes out 0, not 4 * 7 = 28.
    EXPECT_EQ(U::ScaleTransformVector({2, 3, 4}, {5, 6, 7}), Vec3(10, 18, 0));
}

// The spring is used with steps from a frame (1/60 s) to a stalled frame
// (1/3 s); it must settle on its target without overshooting into NaN.
TEST(Spring, SettlesOnTargetForPresetAndLongSteps) {
    const SpringParameters p = Spring::Parameters(2.0f, 0.76f, 0.452f);
    EXPECT_NEAR(p.omega, 4 * kPi, 1e-4f);
    // zeta is chosen so that exp(-zeta * omega * 0.452) = 0.76: the swing keeps 76% of its size
    // after 0.452 s. Here zeta is about 0.048, so the spring is lightly damped.
    EXPECT_NEAR(p.zeta, std::log(0.76f) / (-4 * kPi * 0.452f), 1e-6f);
    // At 1/3 s, omega * dt is about 4.2, far too long for a plain explicit step, which would grow
    // without bound. At 1/60 s the 2000 steps still cover 33 s, enough for the light damping to
    // die out.
    for (float dt : {1.0f / 60, 0.02f, 1.0f / 3}) {
        AnimationPoint point(Vec3{0, 0, 0});
        for (int i = 0; i < 2000; ++i) Spring::SpringAnimationPoint(point, {10, -5, 1}, p.zeta, p.omega, dt);
        EXPECT_NEAR(point.AnimationPosition.x, 10, 1e-3f) << dt;
        EXPECT_NEAR(point.AnimationPosition.y, -5, 1e-3f) << dt;
        EXPECT_NEAR(point.SpringVelocity.x, 0, 1e-3f) << dt;
    }
    // One step by hand: x = 0, v = 0, target 1, zeta 0.5, omega 2, dt 0.1.
    float v = 0;
    // The step is implicit: the divisor is 1 + 2 * 0.1 * 0.5 * 2 + 0.1² * 2² = 1.24. The speed is
    // updated through v, and the new x equals dt times that new speed.
    const float x = Spring::SpringLerp(0, v, 1, 0.5f, 2, 0.1f);
    EXPECT_NEAR(x, 0.04f / 1.24f, 1e-6f);
    EXPECT_NEAR(v, 0.4f / 1.24f, 1e-6f);
    // Degenerate presets give a finite (undamped) spring, never NaN.
    EXPECT_EQ(Spring::Parameters(2, 0, 0.5f).zeta, 0.0f);
    // A zero frequency makes omega 0, which would otherwise be a division by zero in zeta.
    EXPECT_EQ(Spring::Parameters(0, 0.5f, 0.5f).zeta, 0.0f);
}

TEST(BezeirPoint, DisabledControlPointsFollowTheirPoint) {
    BezeirPoint b(Vec3{1, 1, 0});
    // Enabling moves the control point 0.1 off its point, to the right for the first and to the
    // left for the second, so it no longer coincides with it.
    b.EnableControlPoint(1);
    EXPECT_EQ(b.ControlPoint1, Vec3(1.1f, 1, 0));
    b.EnableControlPoint(1);  // already on: stays put
    EXPECT_EQ(b.ControlPoint1, Vec3(1.1f, 1, 0));
    b.TranslateBezeirPoint({2, 0, 0});
    EXPECT_EQ(b.Point, Vec3(3, 1, 0));
    EXPECT_EQ(b.ControlPoint1, Vec3(3.1f, 1, 0));
    EXPECT_EQ(b.ControlPoint2, Vec3(3, 1, 0));
    // Unlike a translation, setting the point leaves an enabled control point where it was; only
    // the disabled one follows.
    b.SetPoint({0, 0, 0});
    EXPECT_EQ(b.ControlPoint1, Vec3(3.1f, 1, 0));
    EXPECT_EQ(b.ControlPoint2, Vec3(0, 0, 0));
    b.DisableControlPoint(1);
    EXPECT_EQ(b.ControlPoint1, b.Point);
    b.EnableControlPoint(2);
    EXPECT_EQ(b.ControlPoint2, Vec3(-0.1f, 0, 0));
    // Only 1 and 2 name a control point; another index changes nothing, so the second stays
    // enabled.
    b.DisableControlPoint(3);
    EXPECT_TRUE(b.EnableControlPoint2);
    EXPECT_EQ(b.ToString(), "Point: (0.00, 0.00, 0.00)\nControlPoint1: (0.00, 0.00, 0.00)\nControlPoint2: (-0.10, 0.00, 0.00)");
}

}  // namespace
}  // namespace sq
