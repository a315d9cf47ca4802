// The screen transition on the shipped levels: it covers, runs its action or
// loads its scene behind the cover, and uncovers, with the input gate shut
// from the first frame to the last (a held key and a finger on the stick
// move nothing) and open after; the picture at the covered frame is the
// cover; overlapping requests keep the gate shut until the last one ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "character/CharacterBehaviour.h"
#include "character/TouchControls.h"
#include "core/GameActions.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "platform/UiImage.h"
#include "presentation/Transition.h"

namespace sq {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kCoverFrames = 60;    // Transition::kCoverSeconds
constexpr int kPauseFrames = 30;    // kCoveredPause
constexpr int kUncoverFrames = 60;  // kUncoverSeconds

struct TransitionRig {
    explicit TransitionRig(bool render = false) : engine(Options(render)) {
        EXPECT_TRUE(engine.LoadSceneNow("Sandbox").ok());
        transition = Transition::Get(engine.GetScene());
        EXPECT_NE(transition, nullptr);
        Frames(20);  // the blob lands
    }
    static EngineOptions Options(bool render) {
        EngineOptions o;
        o.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
        o.render = render;
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    Input& In() { return engine.GetInput(); }
    float PlayerX() {
        CharacterBehaviour* player = CharacterBehaviour::Instance(engine.GetScene());
        return player ? player->GetTransform().Position().x : NAN;
    }
    std::string Phase() {
        StateDump root;
        engine.Dump(root);
        return root.Child("transition").ToJson(-1);
    }
    Engine engine;
    Transition* transition = nullptr;
};

TEST(TransitionTest, ALoadCoversLoadsBehindTheCoverAndUncoversWithTheGateShutThroughout) {
    TransitionRig rig;
    Object* kept = &rig.transition->GetObject();
    bool ranBehindCover = false;
    rig.transition->FadeInOutLoadScene("Playground", [&] {
        // Still the old scene, and fully covered.
        ranBehindCover = rig.engine.GetScene().Name() == "Sandbox" &&
                         rig.transition->CurrentPhase() == Transition::Phase::Covered;
    });
    // The player holds right and keeps a finger on the stick the whole time.
    rig.In().SetAction(Action::Right, true);
    TouchControls* controls = rig.engine.GetScene().FindFirst<TouchControls>();
    ASSERT_NE(controls, nullptr);
    const float h = static_cast<float>(rig.engine.GetRender().Height());
    const Vec2 ui = controls->JoystickUiCentre();
    const std::string at = std::to_string(ui.x + 60) + " " + std::to_string(h - ui.y);
    const uint64_t f0 = rig.engine.GetTime().frameCount;
    const int total = kCoverFrames + kPauseFrames + kUncoverFrames;
    auto script = InputScript::Parse(std::to_string(f0) + " touch-down 3 " + at + "\n" + std::to_string(f0 + total) +
                                         " touch-up 3 " + at + "\n",
                                     "stick");
    ASSERT_TRUE(script.ok());
    rig.engine.AttachInputScript(&script.value());
    const float startX = rig.PlayerX();

    int frame = 0;
    for (; frame < total - 1; ++frame) {
        rig.Frames(1);
        ASSERT_FALSE(rig.In().GateOpen()) << "the gate opened at frame " << frame;
        if (frame < kCoverFrames - 1) {
            // The level read in its first frame, yet the old scene stays under the cover.
            EXPECT_EQ(rig.engine.GetScene().Name(), "Sandbox") << "frame " << frame;
            EXPECT_FALSE(rig.transition->isDoneLoad);
            EXPECT_NEAR(rig.PlayerX(), startX, 0.5f) << "the blob moved behind a closed gate at frame " << frame;
        }
    }
    EXPECT_TRUE(ranBehindCover);
    EXPECT_EQ(rig.engine.GetScene().Name(), "Playground");
    rig.Frames(1);
    EXPECT_TRUE(rig.In().GateOpen());
    EXPECT_TRUE(rig.transition->canClickButton());
    EXPECT_EQ(rig.transition->CurrentPhase(), Transition::Phase::Idle);
    // The same overlay lives on in the new scene, and only one.
    EXPECT_EQ(Transition::Instance(rig.engine.GetScene()), rig.transition);
    EXPECT_EQ(&rig.transition->GetObject(), kept);
    std::vector<Transition*> all;
    rig.engine.GetScene().FindAll(all, true);
    EXPECT_EQ(all.size(), 1u);

    // With the gate open the held key walks the new scene's blob.
    const float x = rig.PlayerX();
    rig.Frames(40);
    EXPECT_GT(rig.PlayerX(), x + 20);
    rig.engine.AttachInputScript(nullptr);
}

TEST(TransitionTest, TheCoveredFrameShowsOnlyTheCover) {
    TransitionRig rig(true);
    rig.transition->FadeInOut();
    rig.Frames(kCoverFrames + 2);
    ASSERT_EQ(rig.transition->CurrentPhase(), Transition::Phase::Covered);
    rig.engine.Render();
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(rig.engine.GetRender().ReadPixels(rgba));
    const int w = rig.engine.GetRender().Width(), hgt = rig.engine.GetRender().Height();
    ASSERT_EQ(rgba.size(), static_cast<size_t>(w * hgt * 4));
    // Away from the blob in the middle, every pixel is the cover's colour:
    // nothing of the level (navy sky, grey ground, the controls) shows.
    auto pixel = [&](int x, int y) {
        const size_t i = static_cast<size_t>((y * w + x) * 4);
        return std::vector<int>{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    const std::vector<int> cover = pixel(4, 4);
    const UiImage* shape = rig.transition->tweenScale.get()->GetComponent<UiImage>();
    ASSERT_NE(shape, nullptr);
    EXPECT_NEAR(cover[0], shape->color.r * 255, 2) << "the corner is not the cover";
    EXPECT_NEAR(cover[2], shape->color.b * 255, 2) << "the corner is not the cover";
    int off = 0;
    for (int y = 0; y < hgt; y += 9)
        for (int x = 0; x < w; x += 9) {
            if (std::abs(x - w / 2) < w / 6 && std::abs(y - hgt / 2) < hgt / 4) continue;  // the blob
            const std::vector<int> p = pixel(x, y);
            for (int c = 0; c < 3; ++c) off += std::abs(p[static_cast<size_t>(c)] - cover[static_cast<size_t>(c)]) > 8;
        }
    EXPECT_EQ(off, 0);
}

// A second request while one runs starts beside it (requests are not
// queued); each action runs once behind a cover, and the gate opens only
// when the last of them has uncovered.
TEST(TransitionTest, OverlappingRequestsEachRunAndTheGateWaitsForTheLast) {
    TransitionRig rig;
    int first = 0, second = 0;
    rig.transition->FadeInOut([&] { ++first; });
    rig.Frames(40);
    rig.transition->FadeInOut([&] { ++second; });
    EXPECT_EQ(rig.transition->Running(), 2);
    const int total = kCoverFrames + kPauseFrames + kUncoverFrames;
    for (int f = 0; f < total - 1; ++f) {
        rig.Frames(1);
        EXPECT_FALSE(rig.In().GateOpen()) << "open while the second still ran, frame " << f;
    }
    rig.Frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(rig.In().GateOpen());
    EXPECT_EQ(rig.transition->Running(), 0);
}

TEST(TransitionTest, ALoadReplacedByALaterOneGivesWayAndTheLaterSceneLoads) {
    TransitionRig rig;
    int firstActions = 0, secondActions = 0;
    rig.transition->FadeInOutLoadScene("Playground", [&] { ++firstActions; });
    rig.Frames(10);
    rig.transition->FadeInOutLoadScene("Mechanisms1", [&] { ++secondActions; });
    rig.Frames(10 + kCoverFrames + kPauseFrames + kUncoverFrames);
    EXPECT_EQ(rig.engine.GetScene().Name(), "Mechanisms1");
    EXPECT_EQ(firstActions, 0);
    EXPECT_EQ(secondActions, 1);
    EXPECT_TRUE(rig.In().GateOpen());
    EXPECT_EQ(rig.transition->Running(), 0);
}

TEST(TransitionTest, ANameThatIsNoSceneIsRefusedAndNothingMoves) {
    TransitionRig rig;
    LogCapture log;
    bool ran = false;
    rig.transition->FadeInOutLoadScene("World-9-9", [&] { ran = true; });
    EXPECT_TRUE(log.Contains("World-9-9"));
    rig.Frames(kCoverFrames + kPauseFrames + kUncoverFrames);
    EXPECT_FALSE(ran);
    EXPECT_EQ(rig.engine.GetScene().Name(), "Sandbox");
    EXPECT_TRUE(rig.In().GateOpen());
    EXPECT_EQ(rig.transition->CurrentPhase(), Transition::Phase::Idle);
}

// The halves alone: a cover keeps the screen covered and the gate shut until
// the uncover; a modal panel that holds the gate keeps it shut past both.
TEST(TransitionTest, ACoverAloneKeepsTheGateShutUntilTheUncover) {
    TransitionRig rig;
    bool covered = false, uncovered = false;
    rig.transition->FadeOut([&] { covered = true; });
    rig.Frames(kCoverFrames + 30);
    EXPECT_TRUE(covered);
    EXPECT_EQ(rig.transition->CurrentPhase(), Transition::Phase::Covered);
    EXPECT_FALSE(rig.In().GateOpen());
    rig.In().CloseGate();  // a modal panel opens behind the cover
    rig.transition->FadeIn([&] { uncovered = true; });
    rig.Frames(kUncoverFrames + 1);
    EXPECT_TRUE(uncovered);
    EXPECT_EQ(rig.transition->CurrentPhase(), Transition::Phase::Idle);
    EXPECT_FALSE(rig.In().GateOpen()) << "the uncover opened the gate under a modal panel";
    rig.In().OpenGate();
    EXPECT_TRUE(rig.In().GateOpen());
}

// The game paused (time stopped) still changes scene.
TEST(TransitionTest, ATransitionRunsWhileTheGameIsPaused) {
    TransitionRig rig;
    rig.engine.GetTime().timeScale = 0;
    int ran = 0;
    rig.transition->FadeInOut([&] { ++ran; });
    rig.Frames(kCoverFrames + kPauseFrames + kUncoverFrames + 1);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(rig.In().GateOpen());
}

}  // namespace
}  // namespace sq
