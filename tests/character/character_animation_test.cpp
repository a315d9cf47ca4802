// The blob's key-frame animation: a jump stretches the drawn body up, a
// landing squashes it, a dash draws it long and a squash springs into the
// new shape, and each settles back; the eyes stay on the body on a slope,
// in a dent and squashed flat, in every frame of the recorded runs; skins
// bring their eye layouts.
#include <algorithm>
#include <string>

#include "EyesOnTheBody.h"
#include "PlayerScenario.h"
#include "character/CharacterAnimation.h"
#include "character/DrawCharacter.h"
#include "core/StringHelper.h"
#include "platform/Log.h"
#include "platform/StateDump.h"

namespace sq::testing {
namespace {

class Animation : public PlayerScenario {
protected:
    // The drawn body's box, local to the player.
    Bounds Drawn() const {
        Bounds b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (Vec2 p : player->GetDrawCharacter()->DrawnOutline()) {
            b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
            b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
        }
        return b;
    }
    CharacterAnimation* Anim() const { return player->GetComponent<CharacterAnimation>(); }
    void ExpectEyesOnTheBody(int frames, const std::string& where) {
        for (int i = 0; i < frames; ++i) {
            Step();
            const std::string off = EyeOffTheBody(*player);
            ASSERT_TRUE(off.empty()) << where << ", frame " << i << ": " << off;
        }
    }
};

TEST_F(Animation, MovesChangeTheDrawnBodyAsTheirFramesSayAndSettleBack) {
    Load("flat", {300, kFloor + 2, 0});
    Settle();
    Frames(60);
    const Bounds rest = Drawn();
    // Breathing moves the top by a unit or so; nothing else moves at rest.
    const float calm = 2.5f;

    // Jump: taller and narrower while rising.
    Drive(Hold(Action::Jump, 0, 10));
    float tallest = 0;
    for (int i = 0; i < 12; ++i) {
        Step();
        tallest = std::max(tallest, Drawn().Size().y);
    }
    EXPECT_GT(tallest, rest.Size().y + 6) << "the jump stretches the blob up";
    // Landing: flatter and wider for a moment, then back.
    const int landed = FramesUntil([&] { return physics->Grounded && physics->Velocity.y == 0; }, 120);
    ASSERT_GT(landed, 0);
    float lowest = 1e9f, widest = 0;
    for (int i = 0; i < 10; ++i) {
        Step();
        lowest = std::min(lowest, Drawn().Size().y);
        widest = std::max(widest, Drawn().Size().x);
    }
    EXPECT_LT(lowest, rest.Size().y - 5) << "the landing squashes the blob";
    EXPECT_GT(widest, rest.Size().x + 4);
    Frames(90);
    EXPECT_NEAR(Drawn().Size().y, rest.Size().y, calm) << "settled after the landing";
    EXPECT_NEAR(Drawn().Size().x, rest.Size().x, calm);
    EXPECT_STREQ(Anim()->CurrentFrame()->Name.c_str(), "Idle") << "the landing handed over to Idle";

    // Dash right: drawn long along the dash.
    Drive(DashToward(Action::Right, 0, 2));
    float longest = 0;
    for (int i = 0; i < 10; ++i) {
        Step();
        longest = std::max(longest, Drawn().Size().x);
    }
    EXPECT_GT(longest, rest.Size().x + 6) << "the dash stretches the blob along it";
    Frames(120);
    EXPECT_NEAR(Drawn().Size().x, rest.Size().x, calm) << "settled after the dash";
}

TEST_F(Animation, ASquashSpringsIntoTheNewShapeInsteadOfSnapping) {
    Load("flat", {300, kFloor + 2, 0});
    Settle();
    Frames(30);
    const Bounds before = Drawn();
    player->Squash(SquashType::Vertical, 0);
    ASSERT_EQ(player->SquashStates.CurrentState().Shape, SHAPE::Flat);
    // The first frame still shows most of the old shape...
    Step();
    EXPECT_GT(Drawn().Size().y, 32 + 6) << "the drawn body snapped to the flat shape";
    EXPECT_LT(Drawn().Size().x, before.Size().x + 32 - 6);
    // ... and it arrives at the flat shape (104 x 32) within a second.
    Frames(60);
    EXPECT_NEAR(Drawn().Size().x, 104, 3);
    EXPECT_NEAR(Drawn().Size().y, 32, 3);
    ExpectEyesOnTheBody(60, "squashed flat");
}

TEST_F(Animation, EyesStayOnTheBodyOnASlopeWalkingAndSquashed) {
    struct Case {
        const char* level;
        Vec3 at;
        Action walk;
    };
    for (Case c : {Case{"hill45", {600, 700, 0}, Action::Right}, Case{"hill45", {600, 700, 0}, Action::Left},
                   Case{"wall", {700, kFloor + 2, 0}, Action::Right}}) {
        SCOPED_TRACE(c.level);
        Load(c.level, c.at);
        ExpectEyesOnTheBody(120, std::string(c.level) + " falling and settling");
        Drive(Together(Hold(c.walk, 0, 90), Hold(Action::Jump, 40, 50)));
        ExpectEyesOnTheBody(150, std::string(c.level) + " walking and jumping");
        Drive(DashToward(c.walk, 0, 2));
        ExpectEyesOnTheBody(90, std::string(c.level) + " dashing");
    }
}

TEST_F(Animation, SkinsBringTheirEyeLayouts) {
    struct Case {
        int skin;
        float leftX;       // of the rest width
        bool rightShown;
        bool dashEffect;
    };
    for (Case c : {Case{0, 0.375f, true, true}, Case{5, 0.30f, true, true}, Case{8, 0.50f, false, true},
                   Case{9, 0.36f, true, false}, Case{12, 0.375f, true, false}}) {
        SCOPED_TRACE(c.skin);
        Load("flat", {300, kFloor + 2, 0},
             [&](Preferences& prefs) { prefs.SetInt(StringHelper::CurrentSkinId, c.skin); });
        Settle();
        Frames(90);
        EXPECT_EQ(Anim()->SkinId(), c.skin);
        const Object* left = Anim()->LeftEye().Transform.get();
        const Object* right = Anim()->RightEye().Transform.get();
        ASSERT_TRUE(left && right);
        const float x = left->GetTransform().Position().x - Position().x;
        EXPECT_NEAR(x, c.leftX * 72, 2.5f) << "the left eye's place";
        EXPECT_EQ(right->GetTransform().LocalScale().x > 0, c.rightShown);
        EXPECT_EQ(player->isShowDashEffect, c.dashEffect);
        EXPECT_TRUE(EyeOffTheBody(*player).empty()) << EyeOffTheBody(*player);
    }
}

TEST_F(Animation, TheEyesAreLeftOutOfTheHash) {
    // The look may change freely: two runs that differ only in where the
    // eyes are drawn hash alike.
    std::string hashes[2];
    for (int run = 0; run < 2; ++run) {
        Load("flat", {300, kFloor + 2, 0});
        if (run == 1) Anim()->SetEnabled(false);
        Settle();
        Drive(Together(Hold(Action::Right, 0, 40), Hold(Action::Jump, 10, 20)));
        Frames(100);
        StateDump root;
        engine->Dump(root);
        const std::string json = root.ToJson(-1);
        EXPECT_NE(json.find("\"decoration\""), std::string::npos) << "the eyes are listed as decoration";
        hashes[run] = root.ToJson(-1).substr(json.find("\"hash\""), 40);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
}  // namespace sq::testing

namespace sq::testing {
namespace {

struct Recording {
    const char* level;
    const char* script;  // from the checkout
    uint64_t seed;
    int frames;
};

class RecordedEyes : public ::testing::TestWithParam<Recording> {};

TEST_P(RecordedEyes, StayOnTheBodyInEveryFrame) {
    const Recording rec = GetParam();
    EngineOptions options;
    options.render = false;
    options.seed = rec.seed;
    options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
    Engine engine(options);
    ASSERT_TRUE(engine.LoadSceneNow(rec.level).ok());
    auto script = InputScript::Load(std::string(SQUIDGE_SOURCE_DIR "/") + rec.script);
    ASSERT_TRUE(script.ok()) << script.error().Describe();
    InputScript input = script.value();
    engine.AttachInputScript(&input);
    for (int frame = 0; frame < rec.frames; ++frame) {
        engine.Step(kDt);
        const CharacterBehaviour* player = CharacterBehaviour::Instance(engine.GetScene());
        if (!player) continue;  // between a death and the reload
        const std::string off = EyeOffTheBody(*player);
        ASSERT_TRUE(off.empty()) << rec.script << ", frame " << frame << ": " << off;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, RecordedEyes,
    ::testing::Values(Recording{"Sandbox", "tests/fixtures/character/sandbox.input", 0, 820},
                      Recording{"Playground", "assets/levels/Playground.input", 0, 2400},
                      Recording{"Mechanisms1", "assets/levels/Mechanisms1.input", 0, 2400},
                      Recording{"Playground", "tests/fixtures/terrain/flat_blob_in_wall_dent.input", 13, 1300}),
    [](const ::testing::TestParamInfo<Recording>& info) {
        std::string name = std::string(info.param.level) + "_" + std::to_string(info.index);
        return name;
    });

}  // namespace
}  // namespace sq::testing
