// Tweens as steps of timed sequences: values on their curve at the right
// frame, intervals and callbacks in order, killing, paused time, paths, and
// the easing table every tween reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Sequence.h"
#include "platform/Tween.h"

namespace sq {
namespace {

constexpr float kFrame = 1.0f / 60;

class Tweener : public Component {
public:
    std::vector<std::string> log;
    float value = 0;
    Color tint = Color::White();

    Sequence Timeline() {
        log.push_back("start");
        co_await MoveTo(GetTransform(), {100, 50, 0}, 0.5, EaseType::QuadOut);
        log.push_back("moved");
        co_await Wait(0.25);  // the interval
        log.push_back("waited");
        co_await ColorTo(tint, Color{1, 0, 0, 0.5f}, 0.25, EaseType::Linear);
        log.push_back("coloured");
    }
    Sequence Grow(TweenTime time) {
        co_await TweenValue(0.0f, 10.0f, 1.0, EaseType::Linear, [this](float v) { value = v; }, time);
    }
    Sequence Timer() {
        co_await Wait(0.5);
        log.push_back("timer");
    }
};

class TweenTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{}};
    Tweener* owner = engine.GetScene().CreateObject("o")->AddComponent<Tweener>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
};

TEST_F(TweenTest, ATimelineTweensWaitsAndCallsBackInOrderOnTheRightFrames) {
    StartSequence(*owner, owner->Timeline());
    EXPECT_EQ(owner->log, (std::vector<std::string>{"start"}));
    Frames(15);  // a quarter of a second into a half-second move
    const float k = Ease(EaseType::QuadOut, 0.5f);
    EXPECT_NEAR(owner->GetTransform().Position().x, 100 * k, 1e-3);
    EXPECT_NEAR(owner->GetTransform().Position().y, 50 * k, 1e-3);
    Frames(15);
    EXPECT_EQ(owner->GetTransform().Position(), (Vec3{100, 50, 0}));  // exactly on the goal
    EXPECT_EQ(owner->log.back(), "moved");
    Frames(14);
    EXPECT_EQ(owner->log.back(), "moved");
    Frames(1);
    EXPECT_EQ(owner->log.back(), "waited");
    EXPECT_EQ(owner->tint, Color::White());
    Frames(15);
    EXPECT_EQ(owner->tint, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(owner->log, (std::vector<std::string>{"start", "moved", "waited", "coloured"}));
    EXPECT_EQ(engine.GetSequences().Count(), 0u);
}

TEST_F(TweenTest, KillingTheTweensStopsThemWhereTheyStandAndLeavesTimersRunning) {
    StartSequence(*owner, owner->Timeline());
    StartSequence(*owner, owner->Timer());
    Frames(10);
    const Vec3 where = owner->GetTransform().Position();
    ASSERT_GT(where.x, 0);
    engine.GetSequences().KillTweens();
    Frames(60);
    EXPECT_EQ(owner->GetTransform().Position(), where);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"start", "timer"}));
}

TEST_F(TweenTest, KillingInsideAnIntervalStillStopsTheTimeline) {
    StartSequence(*owner, owner->Timeline());
    Frames(35);  // past the move, inside the wait
    ASSERT_EQ(owner->log.back(), "moved");
    KillTweens(*owner);
    Frames(60);
    EXPECT_EQ(owner->log.back(), "moved");
    EXPECT_EQ(owner->tint, Color::White());
}

TEST_F(TweenTest, ScaledTweensStandStillWhileTimeIsStoppedUnscaledOnesDoNot) {
    engine.GetTime().timeScale = 0;
    StartSequence(*owner, owner->Grow(TweenTime::Scaled));
    Frames(30);
    EXPECT_EQ(owner->value, 0);
    StartSequence(*owner, owner->Grow(TweenTime::Unscaled));
    Frames(30);
    EXPECT_NEAR(owner->value, 5, 1e-3);
}

class Spinner : public Component {
public:
    int spins = 0;
    Sequence Spin() {
        co_await RotateTo(GetTransform(), GetTransform().LocalRotation() + 90, 0.05, EaseType::SineInOut);
        ++spins;
    }
    void OnFrame() override {
        if (GetScene().GetEngine().GetTime().frameCount % 5 == 0) StartSequence(*this, Spin(), "spin");
    }
};

// Menus start a tween on every press: once warm, that must not touch the heap.
TEST(TweenAllocationTest, StartingTweensInSteadyStateAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitizer builds give every coroutine frame its own heap block";
#endif
    Engine engine{EngineOptions{}};
    auto* spinner = engine.GetScene().CreateObject("s")->AddComponent<Spinner>();
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    test::CountAllocations count;
    for (int i = 0; i < 240; ++i) engine.Step(kFrame);
    EXPECT_EQ(count.Count(), 0);
    EXPECT_GT(spinner->spins, 50);
}

TEST(PathTest, StraightPathsAreReadByDistance) {
    // A short span then a long one: halfway along lies inside the long span.
    Path path({{0, 0, 0}, {10, 0, 0}, {10, 30, 0}});
    EXPECT_FLOAT_EQ(path.Length(), 40);
    EXPECT_EQ(path.At(0.5f), (Vec3{10, 10, 0}));
    EXPECT_EQ(path.At(-1), (Vec3{0, 0, 0}));
    EXPECT_EQ(path.At(2), (Vec3{10, 30, 0}));
    EXPECT_EQ(path.Direction(0.9f), (Vec2{0, 1}));
}

TEST(PathTest, CurvedPathsPassThroughEveryPointAtAnEvenPace) {
    const std::vector<Vec3> points = {{0, 0, 0}, {100, 100, 0}, {200, 0, 0}, {300, 100, 0}};
    Path path(points, PathShape::Curved);
    // Every point is on the route.
    for (const Vec3& p : points) {
        float nearest = 1e9f;
        for (int i = 0; i <= 1000; ++i) nearest = std::min(nearest, Vec3::Distance(path.At(i / 1000.0f), p));
        EXPECT_LT(nearest, 0.5f);
    }
    // Equal steps of t cover equal distances.
    float shortest = 1e9f, longest = 0;
    for (int i = 0; i < 50; ++i) {
        const float d = Vec3::Distance(path.At(i / 50.0f), path.At((i + 1) / 50.0f));
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    EXPECT_LT(longest - shortest, 0.05f * longest);
    EXPECT_GT(path.Length(), Vec3::Distance(points.front(), points.back()));
}

TEST(PathTest, DegeneratePathsStayPut) {
    EXPECT_EQ(Path().At(0.5f), (Vec3{}));
    EXPECT_EQ(Path({{3, 4, 0}}, PathShape::Curved).At(0.7f), (Vec3{3, 4, 0}));
    Path repeated({{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, PathShape::Curved);
    EXPECT_EQ(repeated.At(0.5f), (Vec3{1, 1, 0}));
    EXPECT_EQ(repeated.Direction(0.5f), (Vec2{}));
}

// Every curve of the table: pinned ends, the out form the mirror of the in
// form, the in-out form through the middle. A wrong constant or sign in any
// formula breaks one of these.
TEST(EasingTest, EveryCurveFamilyIsConsistent) {
    const auto& names = EaseTypeNames();
    ASSERT_EQ(names.size(), 31u);
    for (const auto& [name, value] : names) {
        const auto type = static_cast<EaseType>(value);
        EXPECT_EQ(Ease(type, 0), 0) << name;
        EXPECT_EQ(Ease(type, 1), 1) << name;
        EXPECT_EQ(Ease(type, -3), 0) << name;
        EXPECT_EQ(Ease(type, 7), 1) << name;
    }
    for (size_t i = 1; i + 2 < names.size(); i += 3) {
        const auto in = static_cast<EaseType>(names[i].second);
        const auto out = static_cast<EaseType>(names[i + 1].second);
        const auto inOut = static_cast<EaseType>(names[i + 2].second);
        ASSERT_EQ(names[i].first.substr(names[i].first.size() - 2), "In");
        // Back and Elastic in-out forms swing wider than two halves of their in form.
        const bool sameHalves = names[i].first != "BackIn" && names[i].first != "ElasticIn";
        EXPECT_NEAR(Ease(inOut, 0.5f), 0.5f, 1e-3) << names[i + 2].first;
        for (float t = 0.05f; t < 1; t += 0.05f) {
            EXPECT_NEAR(Ease(out, t), 1 - Ease(in, 1 - t), 2e-3) << names[i + 1].first << " at " << t;
            EXPECT_NEAR(Ease(inOut, t), 1 - Ease(inOut, 1 - t), 2e-3) << names[i + 2].first << " at " << t;
            if (t < 0.5f && sameHalves) {
                EXPECT_NEAR(Ease(inOut, t), 0.5f * Ease(in, 2 * t), 2e-3) << names[i + 2].first << " at " << t;
            }
        }
    }
}

}  // namespace
}  // namespace sq
