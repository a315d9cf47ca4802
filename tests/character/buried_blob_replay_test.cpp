// Recorded random sessions in Sandbox that once left the blob buried in the
// valley's 45-degree face: walking off the flat top down the face (the flat
// bottom sank deeper into the top than the anchor search looked from) and a
// dash down the face whose end reset the shape flat across the face's foot.
// Either way the contour fit found no ground under a grounded blob, and the
// blob marched on inside the terrain, logging No Anchor Point every frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "../soak/SoakBot.h"
#include "character/Character2DPhysics.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace sq {
namespace {

struct Recording {
    const char* script;  // under fixtures/character
    uint64_t seed;
    int frames;
};

// A frame or two inside is allowed, as for the soak bot: a fast move can end
// a frame in the ground before the fit lifts the blob out.
constexpr int kInsideFramesAllowed = 2;

class BuriedBlobReplay : public ::testing::TestWithParam<Recording> {};

TEST_P(BuriedBlobReplay, TheCentreNeverStaysInsideTerrain) {
    const Recording& rec = GetParam();
    EngineOptions options;
    options.headless = true;
    options.audio = false;
    options.seed = rec.seed;
    options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
    options.dataDir = ScratchFolder() + "/squidge-buried-" + std::to_string(rec.seed);
    std::filesystem::remove_all(options.dataDir);
    LogCapture log;
    Engine engine(options);
    ASSERT_TRUE(engine.LoadSceneNow("Sandbox").ok());
    auto script = InputScript::Load(std::string(SQUIDGE_FIXTURES "/character/") + rec.script);
    ASSERT_TRUE(script.ok()) << script.error().Describe();
    engine.AttachInputScript(&script.value());

    std::vector<Collider*> scratch;
    int inside = 0, noAnchor = 0;
    for (int frame = 0; frame < rec.frames; ++frame) {
        engine.Step(1.0f / 60);
        auto* blob = engine.GetScene().FindFirst<Character2DPhysics>();
        ASSERT_NE(blob, nullptr);
        inside = soak::CentreInsideTerrain(engine, *blob, scratch) ? inside + 1 : 0;
        ASSERT_LE(inside, kInsideFramesAllowed) << rec.script << ": the centre is inside terrain at frame " << frame;
    }
    for (const LogLine& line : log.Lines()) noAnchor += line.text.find("No Anchor Point") != std::string::npos;
    EXPECT_EQ(noAnchor, 0) << rec.script << ": the fit lost the ground under a grounded blob";
}

INSTANTIATE_TEST_SUITE_P(Sandbox, BuriedBlobReplay,
                         ::testing::Values(Recording{"slope_walk_down.input", 7, 5420},
                                           Recording{"dash_to_slope_foot.input", 8, 16880}),
                         [](const ::testing::TestParamInfo<Recording>& info) {
                             std::string name = info.param.script;
                             name = name.substr(0, name.find('.'));
                             return name;
                         });

}  // namespace
}  // namespace sq
