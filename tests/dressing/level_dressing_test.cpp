// Level dressing reacts to the blob and the weather and changes nothing of
// play: a dash through a flower swings it and a dash into a stone shakes
// it, each settling back; a gust shakes every plant once as it passes and
// starts again past its end; and a level plays to the same hash with its
// dressing and without.
#include <cmath>
#include <string>
#include <vector>

#include "../character/PlayerScenario.h"
#include "dressing/LevelDressingShudder.h"
#include "dressing/LevelDressingWeather.h"
#include "dressing/LevelDressing_Wiggle.h"
#include "dressing/UtilityBobAttributes.h"
#include "platform/Collider.h"
#include "platform/Render.h"
#include "platform/StateDump.h"

namespace sq::testing {
namespace {

class Dressing : public PlayerScenario {
protected:
    LevelDressing_Wiggle* Flower(Vec3 at) {
        Object* o = engine->GetScene().CreateObject("Flower");
        o->SetTag("LevelDressing");
        o->GetTransform().SetPosition(at);
        auto* sprite = o->AddComponent<SpriteRenderer>();
        sprite->size = {30, 60};
        sprite->pivot = {0.5f, 0};
        return o->AddComponent<LevelDressing_Wiggle>();
    }
    LevelDressingShudder* Stone(Vec3 at) {
        Object* o = engine->GetScene().CreateObject("Stone");
        o->GetTransform().SetPosition(at);
        o->AddComponent<SpriteRenderer>()->size = {40, 40};
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({40, 40});
        box->isTrigger = true;
        return o->AddComponent<LevelDressingShudder>();
    }
    // Everything the dressing tests put in a level.
    void Dress() {
        Flower({520, kFloor, 0});
        Flower({700, kFloor, 0});
        Stone({900, kFloor + 20, 0});
        Object* bob = engine->GetScene().CreateObject("Cloud");
        bob->GetTransform().SetPosition({600, 600, 0});
        auto* b = bob->AddComponent<UtilityBobAttributes>();
        b->BobPosition = true;
        b->XFromTo = {-40, 40};
        b->BobAngle = true;
    }
};

TEST_F(Dressing, ADashThroughAFlowerSwingsItAndADashIntoAStoneShakesIt) {
    Load("flat", {300, kFloor + 2, 0});
    LevelDressing_Wiggle* flower = Flower({520, kFloor, 0});
    LevelDressingShudder* stone = Stone({620, kFloor + 20, 0});
    Settle();
    EXPECT_FALSE(flower->IsWiggling());
    const Vec3 rest = stone->GetTransform().Position();
    Drive(DashToward(Action::Right, 0, 2));
    float swing = 0, shake = 0;
    for (int i = 0; i < 40; ++i) {
        Step();
        swing = std::max(swing, std::fabs(flower->GetTransform().LocalRotation()));
        shake = std::max(shake, Vec3::Distance(stone->GetTransform().Position(), rest));
    }
    EXPECT_TRUE(flower->IsWiggling());
    EXPECT_GT(swing, 4) << "degrees the flower swung";
    EXPECT_GT(shake, 2) << "units the stone shook";
    Frames(600);
    EXPECT_LT(std::fabs(flower->GetTransform().LocalRotation()), 0.5f) << "the swing died away";
    EXPECT_LT(Vec3::Distance(stone->GetTransform().Position(), rest), 0.01f) << "the stone is back at rest";

    // Walking into a stone does not shake it.
    const Vec3 before = stone->GetTransform().Position();
    Drive(Hold(Action::Left, 0, 60));
    Frames(60);
    Drive(Hold(Action::Right, 0, 90));
    float walked = 0;
    for (int i = 0; i < 90; ++i) {
        Step();
        walked = std::max(walked, Vec3::Distance(stone->GetTransform().Position(), before));
    }
    EXPECT_LT(walked, 0.01f);
}

TEST_F(Dressing, AGustShakesEachPlantOnceAsItPassesAndStartsAgainPastItsEnd) {
    Load("flat", {3000, kFloor + 2, 0});
    std::vector<LevelDressing_Wiggle*> plants = {Flower({400, kFloor, 0}), Flower({900, kFloor, 0}),
                                                 Flower({1500, kFloor, 0})};
    Object* min = engine->GetScene().CreateObject("Wind Start");
    min->GetTransform().SetPosition({0, 200, 0});
    Object* max = engine->GetScene().CreateObject("Wind End");
    max->GetTransform().SetPosition({1800, 200, 0});
    auto* weather = engine->GetScene().CreateObject("Weather")->AddComponent<LevelDressingWeather>();
    weather->IsWindy = true;
    weather->MinObject = min;
    weather->MaxObject = max;
    Step();
    // The front sweeps right; each plant is shaken as it passes it.
    std::vector<int> shakenAt(plants.size(), -1);
    for (int frame = 0; frame < 400 && shakenAt.back() < 0; ++frame) {
        Step();
        for (size_t i = 0; i < plants.size(); ++i) {
            if (shakenAt[i] < 0 && plants[i]->WindSet) {
                shakenAt[i] = frame;
                EXPECT_TRUE(plants[i]->IsWiggling());
                EXPECT_GE(weather->GustFront().x, plants[i]->GetTransform().Position().x);
            }
        }
    }
    ASSERT_GE(shakenAt[0], 0);
    EXPECT_LT(shakenAt[0], shakenAt[1]);
    EXPECT_LT(shakenAt[1], shakenAt[2]);
    // Past the end the gust starts again from the left and the plants may be shaken anew.
    const int restarted = FramesUntil([&] { return weather->GustFront().x < 100; }, 600);
    ASSERT_GT(restarted, 0);
    for (LevelDressing_Wiggle* p : plants) EXPECT_FALSE(p->WindSet && p->GetTransform().Position().x > 100);
}

TEST_F(Dressing, ALevelPlaysToTheSameHashWithItsDressingAndWithout) {
    std::string hashes[2];
    for (int dressed = 0; dressed < 2; ++dressed) {
        Load("flat", {300, kFloor + 2, 0});
        if (dressed) Dress();
        Settle();
        Drive(Together(DashToward(Action::Right, 0, 2), Together(Hold(Action::Right, 30, 120), Hold(Action::Jump, 60, 70))));
        Frames(240);
        StateDump root;
        engine->Dump(root);
        const std::string json = root.ToJson(-1);
        const size_t at = json.find("\"hash\":");
        ASSERT_NE(at, std::string::npos);
        hashes[dressed] = json.substr(at, json.find_first_of(",}", at) - at);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
}  // namespace sq::testing
