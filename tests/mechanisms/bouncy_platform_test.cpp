// Bouncy platforms: a dash or a walk into one dents the struck edge (deeper
// for a dash), the edge springs back to the square, and the blob is thrown
// back; from either side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameActions.h"
#include "mechanisms/BouncyPlatform.h"
#include "mechanisms/MechanismScenario.h"

namespace sq::testing {
namespace {

struct BounceCase {
    const char* name;
    float startX;    // where the blob stands
    Action toward;   // toward the platform
    bool dash;       // dash or walk
    int corners[2];  // the struck edge's corners
    float dent;      // how far they go in, a share of the size
};

class BouncyPlatformTest : public MechanismScenario, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BouncyPlatformTest, StruckEdgeDentsSpringsBackAndThrowsTheBlobBack) {
    const BounceCase& c = GetParam();
    LoadLevel("bouncy_wall", {c.startX, 100, 0});
    auto* bouncy = Find<BouncyPlatform>("Bouncy");
    ASSERT_NE(bouncy, nullptr);
    Settle();
    const float sense = c.toward == Action::Right ? 1.0f : -1.0f;
    Drive(c.dash ? DashToward(c.toward, 0, 2) : Hold(c.toward, 0, 90));

    float deepest = 0, thrownBack = 0;
    int frames = 0;
    for (; frames < 120; ++frames) {
        Step();
        for (int i : c.corners) {
            const AnimationPoint& p = bouncy->Corners()[static_cast<size_t>(i)];
            deepest = std::max(deepest, Vec3::Distance(p.AnimationPosition, p.OriginalPosition));
        }
        thrownBack = std::min(thrownBack, physics->Velocity.x * sense);
        if (thrownBack < 0) break;
    }
    ASSERT_LT(thrownBack, 0) << "the blob was never thrown back";
    EXPECT_GT(deepest, c.dent * 0.6f);
    EXPECT_LE(deepest, c.dent + 1e-4f);
    // The other edge does not move.
    for (int i = 0; i < 4; ++i) {
        if (i == c.corners[0] || i == c.corners[1]) continue;
        const AnimationPoint& p = bouncy->Corners()[static_cast<size_t>(i)];
        EXPECT_EQ(p.AnimationPosition, p.OriginalPosition);
    }
    Frames(120);
    for (const AnimationPoint& p : bouncy->Corners())
        EXPECT_LT(Vec3::Distance(p.AnimationPosition, p.OriginalPosition), 0.01f) << "the edge springs back";
}

INSTANTIATE_TEST_SUITE_P(
    Sides, BouncyPlatformTest,
    ::testing::Values(BounceCase{"DashFromLeft", 660, Action::Right, true, {0, 1}, BouncyPlatform::kDashDent},
                      BounceCase{"DashFromRight", 964, Action::Left, true, {2, 3}, BouncyPlatform::kDashDent},
                      BounceCase{"WalkFromLeft", 560, Action::Right, false, {0, 1}, BouncyPlatform::kTouchDent},
                      BounceCase{"WalkFromRight", 1064, Action::Left, false, {2, 3}, BouncyPlatform::kTouchDent}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sq::testing
