// Designer values the game cannot play with are refused the same way by
// `--validate` and by loading: one error naming the file, the object and
// the field, and nothing of the level built. A value that loads gives no
// error line at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/LevelLoader.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "terrain_scene.h"

namespace sq {
namespace {

const std::string kLevels = std::string(SQUIDGE_FIXTURES) + "/terrain/levels/";

TEST(RefusedLevels, ValidateAndLoadRefuseTheSameValuesNamingObjectAndField) {
    struct Case {
        const char* level;
        std::vector<const char*> fragments;
    };
    const std::vector<Case> cases = {
        {"refused_cell_size", {"\"Coarse\"", "field MalleablePlatform._gridCellSize", "does not divide 24"}},
        {"refused_speck", {"\"Speck\"", "field width", "below half a cell"}},
        {"refused_huge_width", {"\"Floor\"", "field width", "float"}},
        {"refused_huge_camera", {"\"Camera\"", "field Camera.OrthographicSize", "float"}},
        // Soft grids beyond their limit, refused before anything is allocated.
        {"refused_soft_1e12", {"\"Vast\"", "field width", "more than 250000"}},
        {"refused_soft_2e9", {"\"Vast\"", "field width", "more than 250000"}},
        {"refused_soft_1e6", {"\"Vast\"", "field width", "more than 250000"}},
        {"refused_soft_many", {"\"Field 16\"", "more than 1000000 cells"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const std::string path = kLevels + c.level + ".tmj";
        const std::vector<Error> errors = ValidateLevel(path, SQUIDGE_SOURCE_DIR "/assets");
        ASSERT_FALSE(errors.empty()) << "--validate passes it";
        const std::string text = errors.front().Describe();
        EXPECT_NE(text.find(std::string(c.level) + ".tmj"), std::string::npos) << text;
        EXPECT_NE(text.find("object "), std::string::npos) << text;
        for (const char* fragment : c.fragments) EXPECT_NE(text.find(fragment), std::string::npos) << text;

        LogCapture log;
        testing_terrain::TerrainScene world;
        const Result<void> loaded = world.engine.LoadSceneNow(path);
        ASSERT_FALSE(loaded.ok()) << "the level loads although it has an error";
        EXPECT_EQ(loaded.error().Describe(), text);
        std::vector<Object*> objects;
        world.scene.AllObjects(objects);
        EXPECT_TRUE(objects.empty());
    }
}

TEST(RefusedLevels, AShippedSizedSoftFloorLoadsWithoutAnErrorLine) {
    LogCapture log;
    testing_terrain::TerrainScene world;
    ASSERT_TRUE(world.engine.LoadSceneNow(kLevels + "dent_floor.tmj").ok());
    world.Frames(2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sq
