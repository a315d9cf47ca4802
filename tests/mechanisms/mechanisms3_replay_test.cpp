// The Mechanisms3 level replayed with its recorded input (assets/levels/
// Mechanisms3.input): the flowers ride the soft patch as the blob presses
// it and the greeting sparkles play; the hanging beam, synchronised to the
// wall beam that the shuttle cuts, lifts off the floor and the blob slips
// under; the chase pad sets the sweeper going; in the no-dash field a dash
// does nothing and the glow shows; the switch starts the side vent and the
// blob floats over the gap without gravity; a dash works again beyond it;
// the shaft's vent lifts it, dashless, up to the exit cliff, where the
// pennant cheers. Each moment is read from the state dump; screenshots go
// to the test's temp folder. The blob never dies and its centre is never
// inside solid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/IResetable.h"
#include "mechanisms/LevelReplay.h"
#include "platform/Scene.h"

namespace sq {
namespace {

class Mechanisms3Replay : public testing::LevelReplay {
protected:
    void SetUp() override {
        Start("Mechanisms3");
        mustStayAlive = true;
    }
};

TEST_F(Mechanisms3Replay, EveryPieceTakesPartInTheWayToTheExitCliff) {
    // On the soft patch: the flower under the blob sinks with the surface;
    // the greeting's sparkles play.
    RunTo(45);
    EXPECT_LT(Named("objects", "name", "Flower 1")["position"][1].get<float>(), 199);
    EXPECT_EQ(Named("objects", "name", "Flower 3")["position"][1].get<float>(), 200) << "far from the blob: untouched";
    EXPECT_GT(Named("particleSystems", "object", "Sparkles")["particles"].get<int>(), 0);
    Shot("flowers");

    // Waiting by the twin beams while the shuttle is far: the hanging beam,
    // as long as the wall beam the shuttle cuts, reaches down to the blob's height.
    RunTo(165);
    const nlohmann::json wall = Mechanism("Wall Laser", "Laser");
    const nlohmann::json hanging = Mechanism("Hanging Laser", "Laser");
    EXPECT_EQ(wall["blocker"], "Shuttle");
    EXPECT_FLOAT_EQ(hanging["length"].get<float>(), wall["length"].get<float>());
    EXPECT_LT(hanging["end"][1].get<float>(), 200 + 48) << "the beam would touch a standing blob";
    EXPECT_LT(PlayerX() + 72, 1420) << "the blob waits short of the beam";
    Shot("twin_beams_down");
    // The shuttle comes back: the beam lifts and the blob passes under it.
    RunTo(235);
    EXPECT_GT(Mechanism("Hanging Laser", "Laser")["end"][1].get<float>(), 200 + 48);
    EXPECT_EQ(Mechanism("Hanging Laser", "Laser")["length"], Mechanism("Wall Laser", "Laser")["length"]);
    Shot("twin_beams_up");
    RunTo(250);
    EXPECT_GT(PlayerX(), 1430);

    // The chase pad set the sweeper going, and the music turned tense.
    RunTo(300);
    EXPECT_EQ(Mechanism("Sweeper", "MovingBehaviour")["state"], "moving");
    EXPECT_EQ(dump["audio"]["finalMusicState"], "Tension");
    EXPECT_NE(Mechanism("Sweeper", "Laser")["state"], "off");
    Shot("chase");

    // In the no-dash field the dash pressed at frame 362 does nothing; the glow shows.
    RunTo(366);
    EXPECT_EQ(Mechanism("No Dash", "NoDashZone")["state"], "holding");
    EXPECT_FALSE(Player()["allowDashing"].get<bool>());
    EXPECT_TRUE(Player()["noDashGlow"].get<bool>());
    EXPECT_NE(Player()["state"], "DASHING");
    EXPECT_LT(Player()["velocity"][0].get<float>(), 500) << "a walk, not a dash";
    // The switch turned the side vent on.
    EXPECT_EQ(Mechanism("Vent Switch", "EventColliderTriggerUtility")["state"], "spent");
    EXPECT_EQ(Mechanism("Side Vent", "AirPlatform")["state"], "on");
    Shot("no_dash");

    // Over the gap, floating level in the vent with no gravity, pushed along.
    RunTo(400);
    EXPECT_GT(PlayerX(), 2500);
    EXPECT_LT(PlayerX() + 72, 2950);
    EXPECT_NEAR(PlayerY(), 200, 2);
    EXPECT_FALSE(Player()["grounded"].get<bool>());
    EXPECT_GT(Player()["velocity"][0].get<float>(), 450) << "the vent adds to the walk";
    EXPECT_GT(Mechanism("Side Vent", "AirPlatform")["particles"].get<int>(), 0);
    EXPECT_TRUE(Player()["allowDashing"].get<bool>()) << "out of the field, the dash is back";
    Shot("side_vent");

    // Beyond the gap the dash works.
    RunTo(432);
    EXPECT_EQ(Player()["state"], "DASHING");

    // Up the shaft in the vent, with the dash switched off there.
    RunTo(520);
    EXPECT_GT(Player()["velocity"][1].get<float>(), 300);
    EXPECT_GT(PlayerY(), 500);
    EXPECT_FALSE(Player()["allowDashing"].get<bool>());
    Shot("lift_vent");

    // The pennant cheers as the blob arrives.
    RunTo(640);
    EXPECT_EQ(Named("animators", "object", "Pennant")["state"], "Cheer");

    // On the exit cliff, the dash back.
    RunTo(720);
    EXPECT_TRUE(Player()["grounded"].get<bool>());
    EXPECT_NEAR(PlayerY(), 1000, 1);
    EXPECT_GT(PlayerX(), 3980);
    EXPECT_TRUE(Player()["allowDashing"].get<bool>());
    Shot("exit");
}

TEST_F(Mechanisms3Replay, APuzzleResetPutsTheSweeperTheVentAndTheSwitchBack) {
    RunTo(2);
    const nlohmann::json sweeperStart = Mechanism("Sweeper", "MovingBehaviour");
    RunTo(400);
    ASSERT_EQ(Mechanism("Sweeper", "MovingBehaviour")["state"], "moving");
    ASSERT_EQ(Mechanism("Side Vent", "AirPlatform")["state"], "on");
    std::vector<IResetable*> pieces;
    engine->GetScene().FindAll<IResetable>(pieces);
    for (IResetable* piece : pieces) piece->Reset();
    RunTo(401);
    EXPECT_EQ(Mechanism("Sweeper", "MovingBehaviour")["state"], "waiting");
    EXPECT_EQ(Mechanism("Sweeper", "MovingBehaviour")["position"], sweeperStart["position"]);
    EXPECT_EQ(Mechanism("Side Vent", "AirPlatform")["state"], "off");
    EXPECT_EQ(Mechanism("Vent Switch", "EventColliderTriggerUtility")["state"], "armed");
    EXPECT_EQ(dump["audio"]["finalMusicState"], "Standard");
}

}  // namespace
}  // namespace sq
