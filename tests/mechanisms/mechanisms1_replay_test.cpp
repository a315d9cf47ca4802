// The Mechanisms1 level replayed with its recorded input (assets/levels/
// Mechanisms1.input): the slider carries the blob over the pit, the
// squasher slams it flat, it slips flat through the low tunnel, the pulse
// makes it round, the jelly throws it up to the high ledge, the bouncy wall
// throws it back, the lift's call sets the lift going and the blob ends on
// the exit shelf. Each moment is read from the state dump (its "player" and
// "mechanisms" sections); screenshots of them go to the test's temp folder.
// At no frame is the blob's centre inside solid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/IResetable.h"
#include "mechanisms/LevelReplay.h"
#include "platform/Scene.h"

namespace sq {
namespace {

class Mechanisms1Replay : public testing::LevelReplay {
protected:
    void SetUp() override {
        Start("Mechanisms1");
    }
};

TEST_F(Mechanisms1Replay, EveryMechanismTakesPartInTheWayToTheExitShelf) {
    // Riding the slider over the pit.
    RunTo(320);
    EXPECT_EQ(Mechanism("Slider")["state"], "moving");
    EXPECT_TRUE(Player()["grounded"].get<bool>());
    EXPECT_NEAR(PlayerY(), 200, 1) << "on the slider's top, level with the floors";
    EXPECT_GT(PlayerX(), 600);
    EXPECT_LT(PlayerX(), 1000 - 72);
    Shot("slider");

    // The squasher slammed the blob flat and presses on it.
    RunTo(500);
    EXPECT_EQ(Player()["shape"], "Flat");
    EXPECT_EQ(Mechanism("Squasher")["state"], "PULL_BACK");
    Shot("squashed");

    // Flat through the tunnel, then round again with the pulse.
    RunTo(580);
    EXPECT_GT(PlayerX(), 1600);
    EXPECT_EQ(Player()["shape"], "Flat");
    RunTo(600);
    EXPECT_EQ(Player()["shape"], "Normal");

    // The down dash into the jelly: the block jiggles and throws the blob up.
    RunTo(700);
    EXPECT_EQ(Mechanism("Jelly")["state"], "jiggling");
    EXPECT_GT(Player()["velocity"][1].get<float>(), 1500);
    Shot("jelly");

    // Up on the high ledge.
    RunTo(840);
    EXPECT_TRUE(Player()["grounded"].get<bool>());
    EXPECT_NEAR(PlayerY(), 620, 1);

    // Dashed into the bouncy wall: dented and thrown back.
    RunTo(853);
    EXPECT_EQ(Mechanism("Bouncy Wall")["state"], "springing");
    EXPECT_EQ(Mechanism("Bouncy Wall")["bounces"], 1);
    EXPECT_LT(Player()["velocity"][0].get<float>(), 0);
    Shot("bouncy");

    // The lift was called and carries the blob up.
    RunTo(1100);
    EXPECT_EQ(Mechanism("Lift")["state"], "moving");
    EXPECT_EQ(dump["audio"]["finalMusicState"], "Tension");
    EXPECT_NEAR(PlayerY(), Mechanism("Lift")["position"][1].get<float>() + 24, 1);
    Shot("lift");

    // On the exit shelf.
    RunTo(1300);
    EXPECT_TRUE(Player()["grounded"].get<bool>());
    EXPECT_NEAR(PlayerY(), 1000, 1);
    EXPECT_GT(PlayerX(), 3170);
    Shot("exit");
}

TEST_F(Mechanisms1Replay, APuzzleResetPutsEveryPieceBack) {
    RunTo(2);
    const nlohmann::json start = dump["mechanisms"];
    // Mid-way: the lift called and climbing, the squasher and the slider
    // somewhere along their strokes, the jelly and the bouncy wall struck.
    RunTo(1100);
    ASSERT_EQ(Mechanism("Lift")["state"], "moving");
    // What a checkpoint reset does to the puzzle: every resetable piece is reset.
    std::vector<IResetable*> pieces;
    engine->GetScene().FindAll<IResetable>(pieces);
    ASSERT_GE(pieces.size(), 6u);
    for (IResetable* piece : pieces) piece->Reset();
    RunTo(1101);
    for (const auto& before : start) {
        const nlohmann::json now = Mechanism(before["name"].get<std::string>());
        SCOPED_TRACE(before["name"].get<std::string>());
        if (before["kind"] == "Squasher") {
            EXPECT_EQ(now["state"], "VIBRATE");
            EXPECT_NEAR(now["position"][1].get<float>(), 460, 6) << "shaking at its start again";
        } else if (before["name"] == "Lift") {
            EXPECT_EQ(now["state"], "waiting") << "the lift waits for its call again";
            EXPECT_EQ(now["position"], before["position"]);
        } else if (before["kind"] == "MovingBehaviour") {
            EXPECT_NEAR(now["position"][0].get<float>(), before["position"][0].get<float>(), 8) << "back at the start";
        } else {
            EXPECT_EQ(now["state"], "still");
        }
    }
}

}  // namespace
}  // namespace sq
