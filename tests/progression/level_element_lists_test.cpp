// A level file fills the level manager's element lists: object references
// by Tiled id, in record order, so a stored record binds to the elements the
// designer listed; bad lists are refused or named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Engine.h"
#include "platform/LevelLoader.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "progression/LevelElementFakes.h"

namespace sq {
namespace {

using fakes::FakeEssence;

// WriteLevel gives objects 1 to 3 this same type string, and the cast in Listed finds a
// FakeEssence on them only while the two spellings agree.
const auto kEssence = ComponentType<FakeEssence>("TestEssence");

namespace fs = std::filesystem;

// Objects 1-3 are essences, 4 a marker with none, 5 the level manager
// whose TheCollectibles property is `list`.
std::string WriteLevel(const std::string& name, const nlohmann::json& list) {
    using nlohmann::json;
    json objects = json::array();
    // A null `props` leaves the "properties" key out altogether, so only the manager carries one.
    // Positions come from the id: object 3 stands at x 300.
    auto point = [&](int id, const std::string& objectName, const std::string& type, json props = json()) {
        json o = {{"id", id}, {"name", objectName}, {"type", type}, {"point", true}, {"x", 100 * id}, {"y", 100},
                  {"width", 0}, {"height", 0}, {"rotation", 0}, {"visible", true}};
        if (!props.is_null()) o["properties"] = props;
        objects.push_back(o);
    };
    point(1, "Essence A", "TestEssence");
    point(2, "Essence B", "TestEssence");
    point(3, "Essence C", "TestEssence");
    point(4, "Marker", "");
    // `list` is a whole property object, not just the ids; json::array wraps it because Tiled
    // stores properties as an array of objects.
    point(5, "Level Manager", "LevelManager", json::array({list}));
    json map = {{"type", "map"}, {"version", "1.8"}, {"orientation", "orthogonal"}, {"width", 10}, {"height", 10},
                {"tilewidth", 40}, {"tileheight", 40}, {"infinite", false}, {"nextobjectid", 6},
                {"layers", json::array({{{"id", 1}, {"name", "Progress"}, {"type", "objectgroup"}, {"objects", objects},
                                         {"visible", true}, {"opacity", 1}, {"x", 0}, {"y", 0}}})}};
    // The directory is shared by all tests here, so the file name alone keeps levels apart: a
    // second call with the same name overwrites the first file.
    const fs::path dir = fs::temp_directory_path() / "squidge-element-lists";
    fs::create_directories(dir);
    const fs::path path = dir / (name + ".tmj");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller opens the returned path.
    std::ofstream(path) << map.dump(1);
    return path.string();
}

// Only type "object" turns the text into a number: "3" becomes 3, and text that is no number makes
// stoi throw. Otherwise a list such as "[3, 1, 2]" stays one JSON string, brackets included.
nlohmann::json Property(const std::string& text, const std::string& type = "string") {
    nlohmann::json value = type == "object" ? nlohmann::json(std::stoi(text)) : nlohmann::json(text);
    return {{"name", "LevelManager.TheCollectibles"}, {"type", type}, {"value", value}};
}

EngineOptions Options() {
    EngineOptions options;
    options.render = false;
    options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
    return options;
}

// The manager is used without a null check, so call this only after a load that succeeded. A "-"
// stands for an empty reference as well as for one that is not a FakeEssence.
std::vector<std::string> Listed(Scene& scene) {
    std::vector<std::string> names;
    auto* manager = scene.FindFirst<LevelManager>();
    for (const auto& ref : manager->TheCollectibles) {
        auto* essence = dynamic_cast<FakeEssence*>(ref.get());
        names.push_back(essence ? essence->GetObject().Name() : "-");
    }
    return names;
}

TEST(LevelElementLists, TheLevelsOrderIsTheRecordsOrder) {
    struct Case {
        const char* name;
        nlohmann::json property;
        std::vector<std::string> listed;
    };
    // In "gap" the id 0 keeps its slot: [2, 0, 1] gives B, an empty entry, then A, so later
    // elements don't shift to another record's index. "one" shows that a single object property
    // makes a list of one.
    const std::vector<Case> cases = {
        {"ordered", Property("[3, 1, 2]"), {"Essence C", "Essence A", "Essence B"}},
        {"gap", Property("[2, 0, 1]"), {"Essence B", "-", "Essence A"}},
        {"one", Property("3", "object"), {"Essence C"}},
        {"empty", Property("[]"), {}},
    };
    for (const Case& c : cases) {
        Engine engine(Options());
        LogCapture log;
        // ASSERT leaves the whole test, because Listed needs the manager from a loaded scene.
        ASSERT_TRUE(engine.LoadSceneNow(WriteLevel(c.name, c.property)).ok()) << c.name;
        EXPECT_EQ(Listed(engine.GetScene()), c.listed) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.name;
    }
}

TEST(LevelElementLists, AnObjectWithoutTheElementIsNamedAndTheRestBound) {
    Engine engine(Options());
    LogCapture log;
    // Object 4 exists, so its id resolves and the load succeeds; only its slot stays empty. An id
    // that no object has is refused, as the "dangling" case below shows.
    ASSERT_TRUE(engine.LoadSceneNow(WriteLevel("marker", Property("[1, 4, 2]"))).ok());
    EXPECT_EQ(Listed(engine.GetScene()), (std::vector<std::string>{"Essence A", "-", "Essence B"}));
    EXPECT_TRUE(log.Contains("LevelManager.TheCollectibles")) << "the log does not name the field";
    EXPECT_TRUE(log.Contains("\"Marker\" is not an essence"));
}

TEST(LevelElementLists, BrokenListsAreRefusedWithTheirPlace) {
    struct Case {
        const char* name;
        nlohmann::json property;
        const char* error;
    };
    // The index in "dangling" counts from zero: 9 is the second item, hence [1]. "a-number" is
    // built by hand because Property would store its value as a string instead of the integer 2.
    const std::vector<Case> cases = {
        {"dangling", Property("[1, 9]"), "TheCollectibles[1]"},
        {"not-json", Property("[1, 2"), "Tiled object ids like [12, 14]"},
        {"not-ids", Property("[1, \"two\"]"), "an item is"},
        {"negative", Property("[-3]"), "an item is"},
        {"a-number", {{"name", "LevelManager.TheCollectibles"}, {"type", "int"}, {"value", 2}}, "object list"},
    };
    for (const Case& c : cases) {
        const std::string path = WriteLevel(c.name, c.property);
        const std::vector<Error> errors = ValidateLevel(path, SQUIDGE_SOURCE_DIR "/assets");
        // This must stop the test, since front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty()) << c.name << " was accepted";
        EXPECT_NE(errors.front().Describe().find(c.error), std::string::npos) << c.name << ": " << errors.front().Describe();
        Engine engine(Options());
        LogCapture log;
        EXPECT_FALSE(engine.LoadSceneNow(path).ok()) << c.name << " loaded";
    }
}

}  // namespace
}  // namespace sq
