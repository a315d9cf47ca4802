// The hint clip player: a recorded script played on a level in an engine of
// its own reaches the very state the direct run of that script reaches, its
// picture shows where the host draws it, and the host's own engine (time,
// random source, scene) goes on as if no clip were playing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/ClipPlayer.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {
namespace {

constexpr int kFrames = 150;
constexpr const char* kLevel = "Mechanisms1";
constexpr const char* kScript = "levels/Mechanisms1.input";

EngineOptions Options(int width, int height) {
    EngineOptions options;
    options.width = width;
    options.height = height;
    options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
    return options;
}

std::string HashOf(Engine& engine) {
    StateDump dump;
    engine.Dump(dump);
    return std::to_string(dump.Hash("hash"));
}

// A host with a camera, and a sprite that shows the clip when `withClip`.
struct Host {
    explicit Host(bool withClip) : engine(Options(320, 180)) {
        Camera* camera = engine.GetScene().CreateObject("camera")->AddComponent<Camera>();
        camera->orthographicSize = 90;
        camera->background = Color::Black();
        if (!withClip) return;
        Object* hint = engine.GetScene().CreateObject("hint");
        auto* screen = hint->AddComponent<SpriteRenderer>();
        screen->size = {320, 180};
        clip = hint->AddComponent<ClipPlayer>();
        clip->Level = kLevel;
        clip->Input = kScript;
        clip->Size = {320, 180};
    }
    Engine engine;
    ClipPlayer* clip = nullptr;
};

TEST(ClipPlayerTest, AClipReplaysItsScriptToTheDirectRunsStateAndLeavesItsHostAlone) {
    Engine direct(Options(320, 180));
    ASSERT_TRUE(direct.LoadSceneNow(kLevel).ok());
    auto script = InputScript::Load(SQUIDGE_SOURCE_DIR "/assets/" + std::string(kScript));
    ASSERT_TRUE(script.ok());
    direct.AttachInputScript(&script.value());
    for (int i = 0; i < kFrames; ++i) direct.Step(1.0f / 60);

    Host host(true), alone(false);
    for (int i = 0; i < kFrames; ++i) {
        host.engine.Step(1.0f / 60);
        alone.engine.Step(1.0f / 60);
    }
    ASSERT_TRUE(host.clip->Playing());
    Engine& clip = *host.clip->ClipEngine();
    EXPECT_EQ(clip.GetTime().frameCount, static_cast<uint64_t>(kFrames));
    EXPECT_EQ(HashOf(clip), HashOf(direct));
    EXPECT_NE(&clip.GetInput(), &host.engine.GetInput());

    // The host's clock, random source and scene are where a host without the clip has them.
    EXPECT_EQ(host.engine.GetTime().frameCount, alone.engine.GetTime().frameCount);
    EXPECT_EQ(host.engine.GetTime().time, alone.engine.GetTime().time);
    EXPECT_EQ(host.engine.GetRandom().NextU32(), alone.engine.GetRandom().NextU32());
    EXPECT_EQ(host.engine.GetScene().Objects().size(), alone.engine.GetScene().Objects().size() + 1);
    EXPECT_EQ(host.engine.GetScene().Name(), alone.engine.GetScene().Name());

    // The clip's picture fills the host's screen where the sprite stands: the level's many colours, not black.
    host.engine.Render();
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(host.engine.GetRender().ReadPixels(rgba));
    std::set<uint32_t> colours;
    for (size_t i = 0; i < rgba.size(); i += 4)
        colours.insert(uint32_t{rgba[i]} << 16 | uint32_t{rgba[i + 1]} << 8 | rgba[i + 2]);
    EXPECT_GT(colours.size(), 20u);
}

TEST(ClipPlayerTest, AMissingLevelOrScriptIsLoggedAndShowsNothing) {
    for (const auto& [level, input] : {std::pair{"NoSuchLevel", kScript}, std::pair{kLevel, "levels/none.input"}}) {
        Host host(true);
        host.clip->Level = level;
        host.clip->Input = input;
        for (int i = 0; i < 3; ++i) host.engine.Step(1.0f / 60);
        EXPECT_FALSE(host.clip->Playing()) << level << " " << input;
    }
}

}  // namespace
}  // namespace sq
