// The soak bot plays every shipped level with seeded random input and checks
// each frame: no crash, no NaN or infinity in positions and velocities, the
// blob's centre never stuck inside solid terrain, no error in the log, and
// memory that stays flat. CI plays 600 frames per level; for a long soak:
//   SQUIDGE_SOAK_FRAMES=100000 SQUIDGE_SOAK_SEEDS=20 ctest -R soak
// (SQUIDGE_SOAK_SEED picks the first seed). A failure writes the seed and the
// input script to soak-failures/ (or SQUIDGE_SOAK_OUT); the file replays with
//   squidge --level LEVEL --headless --frames N --seed SEED --input FILE
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "ShippedLevels.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "soak/SoakBot.h"

namespace sq {
namespace {

namespace fs = std::filesystem;

uint64_t EnvNumber(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return end && *end == 0 ? value : fallback;
}

// Frames the blob may spend with its centre in terrain before it counts as
// stuck: a fast dash can end a frame or two inside before the physics
// pushes it back out.
constexpr int kInsideFramesAllowed = 2;
// Frames before memory is measured: caches, pools and the blob's buffers
// fill during the first seconds.
constexpr uint64_t kWarmUpFrames = 120;
// Growth of heap bytes in use, after the warm-up, that counts as a leak.
constexpr size_t kHeapGrowthAllowed = 2 * 1024 * 1024;
constexpr int64_t kImageBytesPerPixel = 4;  // the renderer's images are 32-bit colour
// The whole --dump-state document is checked this often (it is slow to build);
// positions and the blob's values are checked every frame.
constexpr uint64_t kDumpEvery = 30;
// Frames drawn now and then, so the renderers see the positions too.
constexpr uint64_t kDrawEvery = 60;

struct Outcome {
    std::string failure;  // empty: the run was clean
    uint64_t frame = 0;
};

Outcome Play(const std::string& level, uint64_t seed, uint64_t frames, InputScript& script) {
    EngineOptions options;
    options.headless = true;
    options.audio = false;
    options.seed = seed;
    options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
    options.dataDir = ScratchFolder() + "/squidge-soak-" + level + "-" + std::to_string(seed);
    fs::remove_all(options.dataDir);
    LogCapture log;
    soak::FixLargeBlockThreshold();
    Engine engine(options);
    auto fail = [&](std::string why) { return Outcome{std::move(why), engine.GetTime().frameCount}; };
    if (!engine.LoadSceneNow(level).ok()) return fail("the level did not load");
    engine.AttachInputScript(&script);

    std::vector<Collider*> scratch;
    int inside = 0;
    size_t heapAfterWarmUp = 0;
    size_t objectsAfterWarmUp = 0;
    int64_t imagesAfterWarmUp = 0;
    for (uint64_t frame = 0; frame < frames; ++frame) {
        engine.Step(1.0f / 60);
        if (frame % kDrawEvery == kDrawEvery - 1) engine.Render();

        for (const LogLine& line : log.Lines())
            if (line.level == LogLevel::Error) return fail("error in the log: " + line.text);
        if (soak::Bad bad = soak::CheckFinite(engine.GetScene())) return fail("not finite: " + bad.where);
        if (frame % kDumpEvery == 0)
            if (soak::Bad bad = soak::CheckDump(engine)) return fail("not finite: " + bad.where);
        if (auto* blob = engine.GetScene().FindFirst<Character2DPhysics>()) {
            inside = soak::CentreInsideTerrain(engine, *blob, scratch) ? inside + 1 : 0;
            if (inside > kInsideFramesAllowed)
                return fail("the blob's centre has been inside solid terrain for " + std::to_string(inside) + " frames");
        }
        if (frame + 1 == kWarmUpFrames) {
            heapAfterWarmUp = soak::HeapInUse();
            objectsAfterWarmUp = engine.GetScene().Objects().size();
            imagesAfterWarmUp = engine.GetRender().Stats().imagePixels;
        }
        log.Clear();
    }
    if (frames > kWarmUpFrames) {
        // The renderer keeps an image of each large mesh that holds still,
        // up to a bound; which meshes hold still when the heap is read is a
        // matter of the moment, so those images do not count as growth.
        const int64_t images = (engine.GetRender().Stats().imagePixels - imagesAfterWarmUp) * kImageBytesPerPixel;
        const int64_t growth = static_cast<int64_t>(soak::HeapInUse()) - static_cast<int64_t>(heapAfterWarmUp) -
                               std::max<int64_t>(0, images);
        if (growth > static_cast<int64_t>(kHeapGrowthAllowed))
            return fail("heap in use grew by " + std::to_string(growth / 1024) + " KiB after the warm-up");
        const size_t objects = engine.GetScene().Objects().size();
        if (objects > objectsAfterWarmUp * 2 + 64)
            return fail("objects grew from " + std::to_string(objectsAfterWarmUp) + " to " + std::to_string(objects));
    }
    return {};
}

std::string WriteFailure(const std::string& level, uint64_t seed, uint64_t frames, const Outcome& outcome,
                         const std::string& scriptText) {
    const char* out = std::getenv("SQUIDGE_SOAK_OUT");
    const fs::path dir = out && *out ? fs::path(out) : fs::current_path() / "soak-failures";
    fs::create_directories(dir);
    const fs::path file = dir / (level + "-seed" + std::to_string(seed) + ".txt");
    std::ofstream f(file);
    f << "# soak failure in " << level << ", seed " << seed << ", at frame " << outcome.frame << ": " << outcome.failure
      << "\n# replay: squidge --level " << level << " --headless --frames " << frames << " --seed " << seed
      << " --input " << file.filename().string() << "\n"
      << scriptText;
    return file.string();
}

class Soak : public ::testing::TestWithParam<std::string> {};

TEST_P(Soak, RandomPlayStaysSound) {
    const std::string level = GetParam();
    const uint64_t frames = EnvNumber("SQUIDGE_SOAK_FRAMES", 600);
    const uint64_t firstSeed = EnvNumber("SQUIDGE_SOAK_SEED", 1);
    const uint64_t seeds = EnvNumber("SQUIDGE_SOAK_SEEDS", 1);
    for (uint64_t seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        const std::string text = soak::RandomScript(seed, frames);
        auto parsed = InputScript::Parse(text, "soak");
        ASSERT_TRUE(parsed.ok()) << parsed.error().Describe();
        const Outcome outcome = Play(level, seed, frames, parsed.value());
        if (!outcome.failure.empty()) {
            const std::string file = WriteFailure(level, seed, frames, outcome, text);
            ADD_FAILURE() << level << ", seed " << seed << ", frame " << outcome.frame << ": " << outcome.failure
                          << "\n  seed and input script: " << file;
        }
    }
}

// The checks themselves: a blob pushed into the floor and a position gone
// bad must be seen, or a clean soak would prove nothing.
TEST(SoakChecks, SeeABlobInTheFloorAndABadPosition) {
    EngineOptions options;
    options.headless = true;
    options.render = false;
    options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
    options.dataDir = ScratchFolder() + "/squidge-soak-checks";
    Engine engine(options);
    ASSERT_TRUE(engine.LoadSceneNow("Sandbox").ok());
    engine.Step(1.0f / 60);
    auto* blob = engine.GetScene().FindFirst<Character2DPhysics>();
    ASSERT_NE(blob, nullptr) << "Sandbox has no blob";
    std::vector<Collider*> scratch;
    EXPECT_FALSE(soak::CentreInsideTerrain(engine, *blob, scratch)) << "the blob starts in the open";
    // The Sandbox floor spans x 60..1000, y 0..120.
    blob->GetTransform().SetPosition({400, 30, 0});
    EXPECT_TRUE(soak::CentreInsideTerrain(engine, *blob, scratch));
    blob->GetTransform().SetPosition({400, 600, 0});
    EXPECT_FALSE(soak::CentreInsideTerrain(engine, *blob, scratch));

    EXPECT_FALSE(soak::CheckFinite(engine.GetScene()));
    blob->Velocity.y = std::numeric_limits<float>::infinity();
    EXPECT_EQ(soak::CheckFinite(engine.GetScene()).where, "Character2DPhysics.Velocity");
    blob->Velocity = {};
    Object* floor = engine.GetScene().FindObject("Floor");
    ASSERT_NE(floor, nullptr);
    floor->GetTransform().SetPosition({std::nanf(""), 0, 0});
    EXPECT_EQ(soak::CheckFinite(engine.GetScene()).where, "position of \"Floor\"");
}

std::string LevelName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, Soak, ::testing::ValuesIn(ShippedLevels()), LevelName);

// A soak with nothing to play proves nothing: a scene list that is missing,
// broken or empty fails here instead of passing quietly.
TEST(SoakLevels, TheSceneListOffersLevelsToPlay) {
    EXPECT_FALSE(ShippedLevels().empty()) << "no level in " SQUIDGE_SOURCE_DIR "/assets/scenes.json";
}

}  // namespace
}  // namespace sq
