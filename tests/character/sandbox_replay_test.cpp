// A recorded session in Sandbox (tests/fixtures/character/sandbox.input):
// it walks, jumps, dashes in all four directions, flattens on the floor and
// squashes tall against a wall, and ends in the same state on every run.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "ScratchFolder.h"
#include "character/Character2DPhysics.h"
#include "character/CharacterBehaviour.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {
namespace {

struct Session {
    std::string hash;
    std::set<std::string> dashes;  // "left", "right", "up", "down"
    std::set<SHAPE> shapes;
    bool froze = false, jumped = false;
    float walked = 0;
};

// A headless engine on the shipped assets with a fresh data folder.
EngineOptions FreshOptions(const std::string& dataFolder) {
    EngineOptions options;
    options.render = false;
    options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
    options.dataDir = ScratchFolder() + "/" + dataFolder;
    std::filesystem::remove_all(options.dataDir);
    return options;
}

Session Replay(int frames) {
    Session run;
    Engine engine(FreshOptions("squidge-sandbox-replay"));
    EXPECT_TRUE(engine.LoadSceneNow("Sandbox").ok());
    auto script = InputScript::Load(SQUIDGE_FIXTURES "/character/sandbox.input");
    EXPECT_TRUE(script.ok()) << (script.ok() ? "" : script.error().Describe());
    if (!script.ok()) return run;
    engine.AttachInputScript(&script.value());
    CharacterBehaviour* player = CharacterBehaviour::Instance(engine.GetScene());
    EXPECT_NE(player, nullptr);
    if (!player) return run;
    const float startX = player->GetTransform().Position().x;
    for (int i = 0; i < frames; ++i) {
        const bool grounded = player->IsGrounded();
        engine.Step(1.0f / 60);
        const Vec3 dash = player->DashVelocity;
        if (player->CurrentMovementState() == MOVEMENTSTATE::DASHING)
            run.dashes.insert(dash.x > 0 ? "right" : dash.x < 0 ? "left" : dash.y > 0 ? "up" : "down");
        run.froze |= player->CurrentMovementState() == MOVEMENTSTATE::FROZEN;
        run.jumped |= grounded && player->PhysicsBody()->Velocity.y > 0 &&
                      player->CurrentMovementState() == MOVEMENTSTATE::NORMAL;
        run.shapes.insert(player->SquashStates.CurrentState().Shape);
        run.walked = std::max(run.walked, player->GetTransform().Position().x - startX);
    }
    StateDump root;
    engine.Dump(root);
    run.hash = std::to_string(root.Hash("hash"));
    return run;
}

TEST(SandboxReplay, TheRecordedSessionCoversEveryMoveAndEndsTheSameEveryRun) {
    const Session first = Replay(820);
    EXPECT_EQ(first.dashes, (std::set<std::string>{"left", "right", "up", "down"}));
    EXPECT_TRUE(first.froze);
    EXPECT_TRUE(first.jumped);
    EXPECT_GT(first.walked, 300);
    EXPECT_TRUE(first.shapes.count(SHAPE::Long) && first.shapes.count(SHAPE::Flat));
    const Session second = Replay(820);
    EXPECT_EQ(second.hash, first.hash);
}

// A jump and a dash up under the high step flatten the blob against it; the
// level has no reset beam, so the reform pulse (R) must bring the normal
// shape back, or the blob stays flat for the rest of the run.
TEST(SandboxReplay, TheReformPulseUndoesAFlatteningUnderTheHighStep) {
    Engine engine(FreshOptions("squidge-sandbox-pulse"));
    ASSERT_TRUE(engine.LoadSceneNow("Sandbox").ok());
    auto script = InputScript::Parse(
        "60 down jump\n66 down up\n66 down dash\n70 up dash\n70 up up\n75 up jump\n"
        "160 down reset\n164 up reset\n",
        "pulse.input");
    ASSERT_TRUE(script.ok()) << script.error().Describe();
    engine.AttachInputScript(&script.value());
    CharacterBehaviour* player = CharacterBehaviour::Instance(engine.GetScene());
    ASSERT_NE(player, nullptr);
    player->SetPosition({2690, 242, 0});  // on the far floor, under the high step
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    };
    frames(150);
    ASSERT_EQ(player->SquashStates.CurrentState().Shape, SHAPE::Flat) << "the dash did not flatten the blob";
    ASSERT_TRUE(player->IsGrounded());
    frames(60);
    EXPECT_EQ(player->SquashStates.CurrentState().Shape, SHAPE::Normal);
}

}  // namespace
}  // namespace sq
