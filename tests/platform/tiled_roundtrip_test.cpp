// Levels saved by the real editor must still load the same: every shipped
// level (and the loader's fixture level, which uses every property type) goes
// through Tiled to TMX and back to JSON, and the result must describe the
// same objects, fields and geometry.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "platform/Engine.h"
#include "platform/LevelLoader.h"
#include "platform/Scene.h"
#include "platform/loader_probe.h"

namespace sq {
namespace {

namespace fs = std::filesystem;

bool TiledInstalled() { return std::system("command -v tiled >/dev/null 2>&1") == 0; }

// Runs the editor's command-line export; output goes to a log beside it.
bool Export(const fs::path& home, const std::string& format, const fs::path& from, const fs::path& to) {
    const fs::path log = home / "tiled.log";
    const std::string command = "cd '" + home.string() + "' && HOME='" + home.string() + "' XDG_CONFIG_HOME='" +
                                (home / "config").string() + "' QT_QPA_PLATFORM=offscreen timeout 120 tiled --export-map " +
                                format + " '" + from.string() + "' '" + to.string() + "' >>'" + log.string() + "' 2>&1";
    return std::system(command.c_str()) == 0 && fs::is_regular_file(to);
}

size_t ObjectCount(const std::string& assets, const std::string& level) {
    EngineOptions options;
    options.headless = true;
    options.render = false;
    options.assetsDir = assets;
    options.dataDir = ScratchFolder() + "/squidge-roundtrip-data";
    Engine engine(options);
    Result<void> loaded = engine.LoadSceneNow(level);
    EXPECT_TRUE(loaded.ok()) << level << ": " << loaded.error().Describe();
    std::vector<Object*> objects;
    engine.GetScene().AllObjects(objects);
    return objects.size();
}

TEST(TiledRoundTrip, LevelsSurviveTheEditor) {
    if (!TiledInstalled()) GTEST_SKIP() << "the Tiled editor is not on PATH";
    // One folder per run: two checkouts testing at once on one machine must not share it.
    const fs::path work = fs::path(ScratchFolder()) / ("squidge-tiled-roundtrip-" + std::to_string(::getpid()));
    fs::remove_all(work);

    const std::vector<fs::path> assetSets = {fs::path(SQUIDGE_SOURCE_DIR) / "assets",
                                             fs::path(SQUIDGE_FIXTURES) / "loader" / "good"};
    int levels = 0;
    for (const fs::path& assets : assetSets) {
        // Prefabs are found beside the level's folder, so the copy gets them too.
        const fs::path copy = work / assets.filename();
        fs::create_directories(copy / "levels");
        fs::create_directories(copy / "tmx");
        fs::copy(assets / "prefabs", copy / "prefabs", fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(assets / "levels")) {
            if (entry.path().extension() != ".tmj") continue;
            SCOPED_TRACE(entry.path().string());
            ++levels;
            const std::string stem = entry.path().stem().string();
            const fs::path tmx = copy / "tmx" / (stem + ".tmx");
            const fs::path back = copy / "levels" / (stem + ".tmj");
            ASSERT_TRUE(Export(work, "tmx", entry.path(), tmx)) << "see " << (work / "tiled.log");
            ASSERT_TRUE(Export(work, "json", tmx, back)) << "see " << (work / "tiled.log");

            Result<std::string> original = DescribeLevel(entry.path().string());
            Result<std::string> roundTrip = DescribeLevel(back.string());
            ASSERT_TRUE(original.ok()) << original.error().Describe();
            ASSERT_TRUE(roundTrip.ok()) << roundTrip.error().Describe();
            EXPECT_EQ(roundTrip.value(), original.value());
            EXPECT_EQ(ObjectCount(copy.string(), back.string()), ObjectCount(assets.string(), entry.path().string()));
        }
    }
    EXPECT_GE(levels, 2);
    fs::remove_all(work);
}

}  // namespace
}  // namespace sq
