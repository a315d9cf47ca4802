// Effects placed in the level are heard from where they are: a sound left of
// the view pans left, one right of it pans right, one in the middle plays
// on both sides alike.
#include <gtest/gtest.h>

#include <memory>

#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/SoundBank.h"
#include "presentation/SFX.h"

namespace sq {
namespace {

TEST(SfxPan, PlacedEffectsPanWithTheirPlaceInTheView) {
    EngineOptions options;
    options.render = false;
    options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
    Engine engine(options);
    Scene& scene = engine.GetScene();
    Object* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({1000, 500, 0});
    cameraObject->AddComponent<Camera>()->orthographicSize = 300;
    auto* sfx = scene.CreateObject("Sound Effects")->AddComponent<SFX>();
    AudioClip clip;
    clip.name = "sfx/test";
    clip.samples.assign(4410, 0.1f);
    struct Case {
        float x;
        float low, high;
    };
    // The view is 300 x aspect units either side of x = 1000.
    for (Case c : {Case{1000, -0.01f, 0.01f}, Case{400, -SFX::kPanReach, -0.5f}, Case{1500, 0.5f, SFX::kPanReach},
                   Case{-5000, -SFX::kPanReach, -SFX::kPanReach}}) {
        SCOPED_TRACE(c.x);
        AudioSource* source = sfx->PlayAt(&clip, {c.x, 500}, 1.0f, 1.0f);
        ASSERT_NE(source, nullptr);
        EXPECT_GE(source->PanStereo, c.low - 1e-5f);
        EXPECT_LE(source->PanStereo, c.high + 1e-5f);
    }
}

}  // namespace
}  // namespace sq
