// The shipped levels are framed: wherever the camera follows the blob in a
// recorded session, the bottom of the view shows ground, never the empty
// backdrop under the level (a hollow pit with its bedrock below is fine).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScratchFolder.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {
namespace {

struct Session {
    const char* level;
    const char* input;  // under the source tree
    int frames;
};

class LevelFraming : public ::testing::TestWithParam<Session> {};

TEST_P(LevelFraming, TheBottomOfTheViewIsAlwaysGround) {
    const Session& s = GetParam();
    EngineOptions options;
    options.headless = true;
    options.render = true;  // the camera's view needs an output size
    options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
    options.dataDir = ScratchFolder() + "/squidge-framing-" + s.level;
    Engine engine(options);
    const auto loaded = engine.LoadSceneNow(s.level);
    ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
    auto script = InputScript::Load(std::string(SQUIDGE_SOURCE_DIR) + "/" + s.input);
    ASSERT_TRUE(script.ok()) << script.error().Describe();
    InputScript input = script.value();
    engine.AttachInputScript(&input);

    QueryFilter ground;
    ground.layerMask = Layers::Mask({"Platform"});
    constexpr float kWidth = 1280, kHeight = 720;  // the default output size
    constexpr int kSamples = 33;
    constexpr float kPitDepth = 1000;  // deeper than any pit of a shipped level
    int uncovered = 0;
    for (int frame = 1; frame <= s.frames; ++frame) {
        engine.Step(1.0f / 60.0f);
        if (frame % 10 != 0) continue;
        const Camera* camera = engine.GetScene().FindFirst<Camera>();
        ASSERT_NE(camera, nullptr);
        for (int k = 0; k < kSamples; ++k) {
            const Vec2 screen{kWidth * static_cast<float>(k) / (kSamples - 1), kHeight - 1};
            const Vec3 world = camera->ScreenToWorld(screen);
            // Ground here, or the bedrock of a pit below (the pits under the
            // soft floors are hollow by design); only the void under the
            // whole level has nothing at all beneath.
            const Vec2 at{world.x, world.y};
            if (engine.GetPhysics().OverlapPoint(at, ground)) continue;
            if (engine.GetPhysics().Raycast(at, {0, -1}, kPitDepth, ground)) continue;
            if (++uncovered <= 3)
                ADD_FAILURE() << s.level << " frame " << frame << ": no ground at the view's bottom edge, world ("
                              << world.x << ", " << world.y << ")";
        }
    }
    EXPECT_EQ(uncovered, 0);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelFraming,
                         ::testing::Values(Session{"Sandbox", "tests/fixtures/character/sandbox.input", 700},
                                           Session{"Playground", "assets/levels/Playground.input", 1150},
                                           Session{"Mechanisms1", "assets/levels/Mechanisms1.input", 1300}),
                         [](const ::testing::TestParamInfo<Session>& info) { return std::string(info.param.level); });

}  // namespace
}  // namespace sq
