// The sprite colour fade: from its start colour towards its end by a share
// of what is left each frame, done on arriving; started by itself, by a
// call (now, with a new speed, or after 2.25 s) or by its key, which also
// hides the HUD; reset and stopped.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/UiCanvas.h"
#include "presentation/FadeInUtility.h"
#include "presentation/UIManager.h"

namespace sq {
namespace {

constexpr Color kFrom{1, 1, 1, 1};
constexpr Color kTo{0.2f, 0.4f, 0.6f, 0};

struct FadeRig {
    FadeRig() {
        EngineOptions o;
        o.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
        o.render = false;
        engine = std::make_unique<Engine>(o);
        Object* object = engine->GetScene().CreateObject("Cloud");
        sprite = object->AddComponent<SpriteRenderer>();
        fade = object->AddComponent<FadeInUtility>();
        fade->Setup(0.1f, kFrom, kTo);
        sprite->color = kFrom;
    }
    int FramesUntilDone(int limit = 600) {
        for (int f = 1; f <= limit; ++f) {
            engine->Step(1.0f / 60);
            if (fade->IsDone()) return f;
        }
        return -1;
    }
    std::unique_ptr<Engine> engine;
    SpriteRenderer* sprite = nullptr;
    FadeInUtility* fade = nullptr;
};

TEST(FadeInUtilityTest, AFadeCoversItsShareEachFrameAndEndsExactlyOnTheEndColour) {
    FadeRig rig;
    rig.fade->StartFade(-1.0f);  // keeps its speed
    EXPECT_EQ(rig.fade->Speed, 0.1f);
    rig.engine->Step(1.0f / 60);
    EXPECT_NEAR(rig.sprite->color.r, 1 - 0.1f * 0.8f, 1e-5);
    EXPECT_NEAR(rig.sprite->color.a, 0.9f, 1e-5);
    const int frames = rig.FramesUntilDone();
    EXPECT_GT(frames, 30);  // it slows as it arrives
    EXPECT_EQ(rig.sprite->color, kTo);
    EXPECT_TRUE(rig.fade->IsFaded());

    rig.fade->ResetFade();
    EXPECT_EQ(rig.sprite->color, kFrom);
    EXPECT_FALSE(rig.fade->IsDone());
    rig.fade->StartFade(0.5f);  // faster
    EXPECT_LT(rig.FramesUntilDone(), frames);
}

TEST(FadeInUtilityTest, ADelayedStartWaitsAndCanBeCalledOff) {
    FadeRig rig;
    rig.fade->StartFade(true);
    for (int f = 0; f < 130; ++f) rig.engine->Step(1.0f / 60);
    EXPECT_FALSE(rig.fade->IsFading()) << "started before 2.25 s";
    for (int f = 0; f < 10; ++f) rig.engine->Step(1.0f / 60);
    EXPECT_TRUE(rig.fade->IsFading());

    rig.fade->ResetFade();
    rig.fade->StartFade(true);
    rig.fade->StopRoutine();
    for (int f = 0; f < 200; ++f) rig.engine->Step(1.0f / 60);
    EXPECT_FALSE(rig.fade->IsFading());
    EXPECT_EQ(rig.sprite->color, kFrom);
}

TEST(FadeInUtilityTest, ItsKeyStartsItAndHidesTheHud) {
    FadeRig rig;
    Object* hud = rig.engine->Instantiate("HUD", {0, 0, 0});
    ASSERT_NE(hud, nullptr);
    rig.fade->PressToFade = "F8";
    rig.engine->Step(1.0f / 60);
    EXPECT_FALSE(rig.fade->IsFading());
    rig.engine->GetInput().KeyEvent("F8", true);
    rig.engine->Step(1.0f / 60);
    EXPECT_TRUE(rig.fade->IsFading());
    EXPECT_FALSE(hud->GetComponent<UiCanvas>()->Enabled());
}

}  // namespace
}  // namespace sq
