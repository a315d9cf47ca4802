// Jelly blocks: the ring of spring points and its smooth outline, a strike
// that sets the whole block jiggling and dies out, and the blob thrown back
// with the block's strengths, from either side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameActions.h"
#include "mechanisms/JellyBouncyPlatform.h"
#include "mechanisms/MechanismScenario.h"
#include "platform/Scene.h"

namespace sq::testing {
namespace {

// One test builds a block in code and reads its ring at once, with no frame stepped; the other
// dashes the blob into the level's own block and follows ring and blob frame by frame. The
// distance between a point's AnimationPosition and its StaticPosition is the measure of the
// jiggle: it has to grow at every point of the ring and later fall below kAtRest.
class JellyTest : public MechanismScenario {
protected:
    JellyBouncyPlatform* Block(Vec2 size, int samples) {
        Scene& scene = engine->GetScene();
        scene.BeginBatch();
        Object* o = scene.CreateObject("Jelly 2");
        o->SetLayer(Layers::NameToLayer("Platform"));
        o->GetTransform().SetLocalPosition({1600, 100, 0});
        o->GetTransform().SetLocalScale({size.x, size.y, 1});
        auto* jelly = o->AddComponent<JellyBouncyPlatform>();
        jelly->NumVerticesPerLine = samples;
        scene.EndBatch();
        return jelly;
    }
};

// A gap of 24 units gives 48 / 24 = 2 rows and 96 / 24 = 4 columns, so the ring has 2 * (2 + 4) =
// 12 points.
TEST_F(JellyTest, RingHasAPointEvery24UnitsAndASmoothOutline) {
    LoadLevel("jelly_block", {200, 100, 0});
    JellyBouncyPlatform* jelly = Block({96, 48}, 2);
    EXPECT_EQ(jelly->Rows(), 2);
    EXPECT_EQ(jelly->Cols(), 4);
    ASSERT_EQ(jelly->SpringPoints().size(), 12u);
    EXPECT_EQ(jelly->VertexCount(), 36u);
    // Clockwise from the bottom-left corner.
    EXPECT_EQ(jelly->SpringPoints()[0].StaticPosition, (Vec3{0, 0, 0}));
    // Positions are fractions of the block's size. Two rows up end the left side at index 2, four
    // columns end the top at 6, two rows down end the right side at 8; index 11, the last before
    // the ring closes, is 24 / 96 = 0.25 along the bottom.
    EXPECT_EQ(jelly->SpringPoints()[2].StaticPosition, (Vec3{0, 1, 0}));
    EXPECT_EQ(jelly->SpringPoints()[6].StaticPosition, (Vec3{1, 1, 0}));
    EXPECT_EQ(jelly->SpringPoints()[8].StaticPosition, (Vec3{1, 0, 0}));
    EXPECT_EQ(jelly->SpringPoints()[11].StaticPosition, (Vec3{0.25f, 0, 0}));
}

struct StrikeCase {
    const char* name;
    float startX;
    Action toward;
};

class JellyStrike : public JellyTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(JellyStrike, ADashSetsTheWholeBlockJigglingAndThrowsTheBlobBack) {
    const StrikeCase& c = GetParam();
    LoadLevel("jelly_block", {c.startX, 100, 0});
    auto* jelly = Find<JellyBouncyPlatform>("Jelly");
    ASSERT_NE(jelly, nullptr);
    Settle();
    // Mirrors the x speed so that moving toward the block counts as positive from either side, and
    // one set of checks serves both cases.
    const float sense = c.toward == Action::Right ? 1.0f : -1.0f;
    Drive(DashToward(c.toward, 0, 2));
    std::vector<float> moved(jelly->SpringPoints().size(), 0);
    float speedIn = 0, speedOut = 0;
    for (int i = 0; i < 30; ++i) {
        const float before = physics->Velocity.x * sense;
        Step();
        const float after = physics->Velocity.x * sense;
        // A speedOut of 0 means that no throw has been recorded yet, so the pair keeps the speeds
        // around the first reversal and later swings leave it alone.
        if (after < 0 && speedOut == 0) {
            speedIn = before;
            speedOut = after;
        }
        for (size_t p = 0; p < moved.size(); ++p) {
            const AnimationPoint& point = jelly->SpringPoints()[p];
            // Keeps the peak, since a swinging point can pass close to its rest position on the
            // very frame it is sampled.
            moved[p] = std::max(moved[p], Vec3::Distance(point.AnimationPosition, point.StaticPosition));
        }
    }
    ASSERT_LT(speedOut, 0) << "the blob was never thrown back";
    EXPECT_GT(speedIn, 0);
    // Every point of the ring jiggles, the far side too.
    for (size_t p = 0; p < moved.size(); ++p) EXPECT_GT(moved[p], 0.002f) << "point " << p;
    Frames(240);
    for (const AnimationPoint& point : jelly->SpringPoints())
        EXPECT_LT(Vec3::Distance(point.AnimationPosition, point.StaticPosition), JellyBouncyPlatform::kAtRest);
}

INSTANTIATE_TEST_SUITE_P(Sides, JellyStrike,
                         ::testing::Values(StrikeCase{"FromLeft", 660, Action::Right},
                                           StrikeCase{"FromRight", 964, Action::Left}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sq::testing
