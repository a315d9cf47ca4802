// The Mechanisms2 level replayed with its recorded input (assets/levels/
// Mechanisms2.input): the dive into the pool splashes once, the blob dashes
// up out of the water, the essence bubble opens the corridor's door after
// its flight, the brittle wall only shudders when walked into and breaks
// under a flat dash, the three critters burst in one dash and open the last
// door, and the blob ends past it. Each moment is read from the state dump
// ("player", "mechanisms", "level"); screenshots go to the test's temp
// folder. At no frame is the blob's centre inside solid. A second run on
// the same data folder shows the stored states from the start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/IResetable.h"
#include "mechanisms/LevelReplay.h"
#include "platform/Scene.h"

namespace sq {
namespace {

class Mechanisms2Replay : public testing::LevelReplay {
protected:
    void SetUp() override { Start("Mechanisms2"); }
    std::string State(const std::string& name) const { return Mechanism(name)["state"].get<std::string>(); }
    int RecordedCritters() const {
        int n = 0;
        for (const auto& c : dump["level"]["Critters"]) n += c["Destroyed"].get<bool>() ? 1 : 0;
        return n;
    }
};

TEST_F(Mechanisms2Replay, EveryPieceTakesPartInTheWayPastTheLastDoor) {
    // The dive: wholly under, one splash, the surface stirred.
    RunTo(100);
    EXPECT_EQ(Mechanism("Pool")["splashes"], 1);
    EXPECT_EQ(State("Pool"), "waving");
    EXPECT_LT(Mechanism("Pool")["deepestDip"].get<float>(), -2);
    EXPECT_TRUE(Player()["inWater"].get<bool>());
    Shot("splash");
    RunTo(290);
    EXPECT_EQ(Mechanism("Pool")["splashes"], 1) << "bobbing up never splashes again";
    EXPECT_TRUE(Player()["inWater"].get<bool>());

    // Dashed up out of the water, onto the ledge; the bubble touched.
    RunTo(302);
    EXPECT_EQ(Player()["state"], "DASHING");
    EXPECT_NEAR(Player()["velocity"][1].get<float>(), 750, 30) << "half speed in the water";
    RunTo(390);
    EXPECT_EQ(State("Button"), "flying");
    EXPECT_EQ(State("Door"), "closed");
    EXPECT_TRUE(dump["level"]["Buttons"][0]["HasOpened"].get<bool>());
    RunTo(425);
    Shot("essence_flight");

    // The door holds the blob until it has vanished, then lets it through.
    RunTo(455);
    EXPECT_EQ(State("Door"), "vanishing");
    EXPECT_LT(PlayerX() + 72, 1670);
    Shot("door_vanishing");
    RunTo(520);
    EXPECT_EQ(State("Door"), "open");
    EXPECT_FALSE(Mechanism("Door")["solid"].get<bool>());
    EXPECT_GT(PlayerX(), 1780);
    EXPECT_TRUE(Mechanism("Button")["setInStone"].get<bool>()) << "came through the set-in-stone area";

    // Walked into the brittle wall: it only shudders and crumbles.
    RunTo(565);
    EXPECT_EQ(State("Brittle Wall"), "shuddering");
    EXPECT_GE(Mechanism("Brittle Wall")["crumbles"].get<int>(), 1);
    Shot("wall_shudders");
    // Landed flat from a down dash, then dashed through it.
    RunTo(620);
    EXPECT_EQ(Player()["shape"], "Flat");
    EXPECT_EQ(State("Brittle Wall"), "whole");
    RunTo(660);
    EXPECT_EQ(State("Brittle Wall"), "broken");
    EXPECT_TRUE(dump["level"]["Breakables"][0]["Destroyed"].get<bool>());
    Shot("wall_broken");

    // One dash bursts the three critters; the last door opens.
    RunTo(712);
    Shot("critters_burst");
    RunTo(720);
    for (const char* c : {"Critter 1", "Critter 2", "Critter 3"}) EXPECT_EQ(State(c), "burst") << c;
    EXPECT_EQ(RecordedCritters(), 3);
    EXPECT_EQ(Mechanism("Last Door")["toggled"], 3);
    RunTo(800);
    EXPECT_EQ(State("Last Door"), "open");

    // Past the last door; the dash critter sits in the blob, unseen.
    RunTo(1000);
    EXPECT_TRUE(Player()["grounded"].get<bool>());
    EXPECT_GT(PlayerX(), 3500);
    EXPECT_TRUE(Mechanism("Dash Critter")["inPlayer"].get<bool>());
    EXPECT_FALSE(Mechanism("Dash Critter")["visible"].get<bool>());
    Shot("exit");
}

TEST_F(Mechanisms2Replay, ASecondVisitShowsWhatTheFirstLeft) {
    RunTo(1000);
    ASSERT_GT(PlayerX(), 3500);
    Start("Mechanisms2", false);
    RunTo(2);
    EXPECT_EQ(State("Button"), "pressed") << "no flight the second time";
    EXPECT_NE(State("Door"), "closed");
    EXPECT_EQ(State("Brittle Wall"), "broken");
    for (const char* c : {"Critter 1", "Critter 2", "Critter 3"}) EXPECT_EQ(State(c), "burst") << c;
    EXPECT_EQ(RecordedCritters(), 3);
    RunTo(60);
    EXPECT_EQ(State("Door"), "open");
    EXPECT_EQ(State("Last Door"), "open");
    Shot("second_visit");
}

TEST_F(Mechanisms2Replay, APuzzleResetKeepsTheStoneSetButtonAndMakesTheWallWhole) {
    RunTo(700);
    ASSERT_EQ(State("Brittle Wall"), "broken");
    std::vector<IResetable*> pieces;
    engine->GetScene().FindAll<IResetable>(pieces);
    for (IResetable* piece : pieces) piece->Reset();
    RunTo(701);
    EXPECT_EQ(State("Door"), "open") << "the button was set in stone";
    EXPECT_EQ(State("Button"), "pressed");
    EXPECT_EQ(State("Brittle Wall"), "whole");
    EXPECT_FALSE(dump["level"]["Breakables"][0]["Destroyed"].get<bool>());
    EXPECT_EQ(State("Pool"), "still");
}

}  // namespace
}  // namespace sq
