// The gallery level loads clean and everything in it runs: every widget
// kind, the particle presets, the animator and the skeletons.
#include <gtest/gtest.h>

#include <vector>

#include "ScratchFolder.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "platform/UiButton.h"
#include "platform/UiLabel.h"
#include "platform/UiScrollView.h"
#include "platform/UiSlider.h"
#include "platform/UiToggle.h"

namespace sq {
namespace {

// Loads the UIGallery level, steps it for one second, draws it once, then checks that the log
// stayed quiet and that the samples are present and running. The counting helper asks the scene
// for the components of type T and returns how many came back. Order matters: particle counts and
// animation times are read after the 60 frames that advance them, and the draw-call count after
// the frame has been drawn.
template <class T>
int CountOf(Scene& scene) {
    std::vector<T*> found;
    scene.FindAll(found);
    return static_cast<int>(found.size());
}

TEST(UiGalleryTest, TheGalleryLoadsWithoutComplaintAndEverySampleRuns) {
    EngineOptions options;
    options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
    options.dataDir = ScratchFolder() + "/squidge-gallery";
    Engine engine(options);
    // Capturing starts before the load, so complaints from loading, from the 60 frames and from
    // drawing all count against the two checks below.
    LogCapture log;
    ASSERT_TRUE(engine.LoadSceneNow("UIGallery").ok());
    for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
    engine.Render();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    Scene& scene = engine.GetScene();
    EXPECT_GT(CountOf<UiButton>(scene), 20);
    EXPECT_EQ(CountOf<UiToggle>(scene), 1);
    EXPECT_EQ(CountOf<UiSlider>(scene), 1);
    EXPECT_EQ(CountOf<UiScrollView>(scene), 1);
    EXPECT_GT(CountOf<UiLabel>(scene), 20);
    std::vector<ParticleSystem*> particles;
    scene.FindAll(particles);
    ASSERT_EQ(particles.size(), 3u);
    for (const ParticleSystem* p : particles) EXPECT_GT(p->ParticleCount(), 0) << p->GetObject().Name();
    std::vector<SkeletonAnimation*> skeletons;
    scene.FindAll(skeletons);
    ASSERT_EQ(skeletons.size(), 3u);
    for (const SkeletonAnimation* s : skeletons) EXPECT_GT(s->AnimationTime(), 0) << s->GetObject().Name();
    EXPECT_EQ(CountOf<Animator>(scene), 1);
    EXPECT_GT(engine.GetRender().Stats().drawCalls, 40);
}

}  // namespace
}  // namespace sq
