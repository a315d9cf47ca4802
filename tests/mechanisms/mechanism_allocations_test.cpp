// Once warm, the moving pieces allocate nothing per frame: a slider carrying
// the blob, a squasher slamming on it, a jelly block and a bouncy wall being
// run into again and again, a beam cut by a moving block, a vent holding
// the blob up, the blob walking in and out of a no-dash zone.
#include <gtest/gtest.h>

#include <string>

#include "AllocationCounter.h"
#include "core/GameActions.h"
#include "mechanisms/MechanismScenario.h"

namespace sq::testing {
namespace {

struct Scene {
    const char* level;
    Vec3 blobAt;
    Action back_and_forth;  // held in turns with its opposite, or Count for none
};

class MechanismAllocations : public MechanismScenario, public ::testing::WithParamInterface<Scene> {};

TEST_P(MechanismAllocations, SteadyFramesAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitizer builds give every coroutine frame its own heap block";
#endif
    const Scene& s = GetParam();
    LoadLevel(s.level, s.blobAt);
    if (s.back_and_forth != Action::Count) {
        // Run into the block, back off, and again.
        Drive([](int f, Input& in) {
            const int phase = f % 120;
            in.SetAction(Action::Right, phase < 40);
            in.SetAction(Action::Left, phase >= 60 && phase < 80);
        });
    }
    Frames(600);
    test::CountAllocations count;
    Frames(600);
    EXPECT_EQ(count.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pieces, MechanismAllocations,
                         ::testing::Values(Scene{"ride_horizontal", {340, 500, 0}, Action::Count},
                                           Scene{"squasher_down", {424, 100, 0}, Action::Count},
                                           Scene{"jelly_block", {660, 100, 0}, Action::Right},
                                           Scene{"bouncy_wall", {660, 100, 0}, Action::Right},
                                           Scene{"laser_moving_block", {200, 100, 0}, Action::Count},
                                           Scene{"air_vents", {1300, 300, 0}, Action::Count},
                                           Scene{"no_dash_zone", {330, 100, 0}, Action::Right}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
}  // namespace sq::testing
