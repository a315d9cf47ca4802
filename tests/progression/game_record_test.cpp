// The whole-game record read from the binary graph files older builds
// wrote: every field by name whatever the layout, unknown members and classes
// stepped over, and any damaged or hostile file refused without a crash.
#include "progression/GameRecordReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Log.h"
#include "platform/Storage.h"
#include "progression/GameRecordWriter.h"

namespace sq {
namespace {

using fakes::GameRecordOptions;
using fakes::GameRecordWriter;

template <class E>
std::shared_ptr<E> Entry(E value) {
    return std::make_shared<E>(value);
}

// A game well under way: levels in two worlds with every kind of entry (an
// empty hint slot too), a language, flags and counters off their defaults.
GameData PlayedGame() {
    GameData data;
    data.Language = Language::French;
    data.LastScene = "World-2-4";
    data.LastActiveWorld = WorldType::Swamp;
    data.LastOverworldSceneData = {"World-2-3", 2, 3, 1, 0.25f};
    data.HasUnlockedDash = false;
    data.HasEnteredWorld = true;
    data.DeformCount = 1234;
    data.TotalPaintings = -3;
    for (int i = 0; i < 5; ++i) {
        auto level = std::make_shared<Level>();
        level->Name = "World-1-" + std::to_string(i);
        level->HasPlayerPassedIntro = i % 2 == 1;
        level->Collectibles = {Entry(Collectible{0, true, false}), Entry(Collectible{1, i > 2, true})};
        level->VideoHints = {nullptr, Entry(VideoHint{true})};
        level->Buttons = {Entry(Button{0, true})};
        level->Breakables = {Entry(Breakable{0, false}), Entry(Breakable{1, true})};
        level->InfectionLevel = 1.0f / static_cast<float>(i + 3);
        level->Secrets = {Entry(Findable{0, true})};
        level->Paintings = {Entry(Findable{0, i == 4})};
        level->Critters = {Entry(FloatingCritters{0, true}), Entry(FloatingCritters{1, false})};
        data.CuddlyWorld.Levels.push_back(level);
    }
    data.CuddlyWorld.VisitedEveryLevel = true;
    data.CuddlyWorld.TotalLevels = 10;
    auto swamp = std::make_shared<Level>();
    swamp->Name = "World-2-1";
    data.SwampWorld.Levels.push_back(swamp);
    data.SwampWorld.IsCured = true;
    return data;
}

std::string FixturePath(const std::string& name) { return std::string(SQUIDGE_FIXTURES) + "/records/" + name; }

struct Layout {
    const char* fixture;
    GameRecordOptions options;
};
const Layout kLayouts[] = {
    {"played.bin", {}},
    {"played_plain_enums.bin", {false, false}},
    {"played_newer_build.bin", {true, true}},
};

// The committed fixtures are what the writer makes of the played game, and
// each reads back as that game. SQUIDGE_WRITE_FIXTURES=1 rewrites them (and
// the fuzz seeds) after a deliberate change of the writer.
TEST(GameRecord, FixtureFilesReadBackAsTheGameTheyHold) {
    const GameData game = PlayedGame();
    const char* rewrite = std::getenv("SQUIDGE_WRITE_FIXTURES");
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.fixture);
        const std::string bytes = GameRecordWriter(layout.options).Write(game);
        if (rewrite && *rewrite == '1') {
            std::filesystem::create_directories(FixturePath(""));
            std::ofstream(FixturePath(layout.fixture), std::ios::binary) << bytes;
            const std::string seeds = std::string(SQUIDGE_SOURCE_DIR) + "/fuzz/corpus/game_record/";
            std::filesystem::create_directories(seeds);
            std::ofstream(seeds + layout.fixture, std::ios::binary) << bytes;
        }
        Result<std::string> stored = ReadWholeFile(FixturePath(layout.fixture));
        ASSERT_TRUE(stored.ok()) << stored.error().Describe();
        EXPECT_EQ(stored.value(), bytes) << "the writer changed: rewrite the fixtures";
        Result<GameData> read = ReadGameRecord(stored.value(), layout.fixture);
        ASSERT_TRUE(read.ok()) << read.error().Describe();
        EXPECT_EQ(fakes::DescribeGameData(read.value()), fakes::DescribeGameData(game));
        EXPECT_EQ(read.value().CuddlyWorld.Levels[0]->VideoHints[0], nullptr) << "an empty slot stays empty";
    }
}

// Cut anywhere, the file is refused with the byte it broke at; with any
// single byte changed it is read or refused, never a crash (the sanitizer
// builds watch the reads).
TEST(GameRecord, DamagedFilesAreRefusedCleanly) {
    GameData game = PlayedGame();
    game.CuddlyWorld.Levels.resize(1);  // every kind of record, in a file short enough to damage everywhere
    const std::string bytes = GameRecordWriter({true, true}).Write(game);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        Result<GameData> read = ReadGameRecord(std::string_view(bytes).substr(0, cut), "cut.bin");
        ASSERT_FALSE(read.ok()) << "a file cut at byte " << cut << " was accepted";
        EXPECT_EQ(read.error().file, "cut.bin");
    }
    int refused = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ (at % 2 ? 0xFF : 0x80));
        refused += !ReadGameRecord(damaged, "flip.bin").ok();
    }
    EXPECT_GT(refused, 0);
}

// Hand-made hostile graphs: counts far past the file's end, a list that
// claims more levels than it has, nesting a hundred thousand records deep,
// and references that multiply a small file into a huge record.
TEST(GameRecord, HostileGraphsAreRefusedWithoutExhaustingMemory) {
    {
        GameRecordWriter w;
        w.Header(1);
        w.Byte(4);  // a system class claiming two billion members
        w.I32(1);
        w.Text("GameData");
        w.I32(0x7FFFFFFF);
        w.Text("Language");
        EXPECT_FALSE(ReadGameRecord(w.Raw(), "count.bin").ok());
    }
    {
        // An array of two billion nulls in ten bytes, as a level's critters.
        GameRecordWriter w;
        w.Header(1);
        w.Byte(2);
        w.I32(1);
        w.Text("Level");
        w.I32(1);
        w.Text("Critters");
        w.Byte(16);
        w.I32(2);
        w.I32(0x7FFFFFFF);
        w.Byte(14);
        w.I32(0x7FFFFFFF);
        w.Byte(11);
        // The root read as a game record has no such member; read as a
        // level's array it would be two billion slots.
        EXPECT_TRUE(ReadGameRecord(w.Raw(), "nulls.bin").ok());
    }
    {
        // An untyped root whose one member nests the next object inline,
        // a hundred thousand deep.
        GameRecordWriter w;
        w.Header(1);
        w.Byte(2);
        w.I32(1);
        w.Text("Nest");
        w.I32(1);
        w.Text("Inner");
        for (int i = 2; i < 100000; ++i) {
            w.Byte(1);
            w.I32(i);
            w.I32(1);
        }
        w.Byte(10);
        w.Byte(11);
        Result<GameData> read = ReadGameRecord(w.Raw(), "deep.bin");
        EXPECT_TRUE(read.ok()) << read.error().Describe() << " (an unknown class as the root maps to defaults)";
    }
    {
        // 30,000 list items that all refer to one level with 50,000 critter
        // slots: 150 kB that would map to 1.5 billion entries.
        GameRecordWriter w;
        w.Header(1);
        w.Byte(12);
        w.I32(2);
        w.Text("Game");
        auto typedClass = [&](int32_t id, const char* name, const char* member, uint8_t binaryType, const char* type) {
            w.Byte(5);
            w.I32(id);
            w.Text(name);
            w.I32(1);
            w.Text(member);
            w.Byte(binaryType);
            w.Text(type);
            if (binaryType == 4) w.I32(2);
            w.I32(2);
        };
        typedClass(1, "GameData", "CuddlyWorld", 4, "World");
        w.Byte(9);
        w.I32(10);
        typedClass(10, "World", "Levels", 4, "Level[]");
        w.Byte(9);
        w.I32(12);
        w.Byte(16);  // the levels as a plain array
        w.I32(12);
        w.I32(30000);
        for (int i = 0; i < 30000; ++i) {
            w.Byte(9);
            w.I32(13);
        }
        typedClass(13, "Level", "Critters", 4, "FloatingCritters[]");
        w.Byte(9);
        w.I32(14);
        w.Byte(16);
        w.I32(14);
        w.I32(50000);
        w.Byte(14);
        w.I32(50000);
        w.Byte(11);
        Result<GameData> read = ReadGameRecord(w.Raw(), "wide.bin");
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().reason.find("expand"), std::string::npos) << read.error().Describe();
    }
}

TEST(GameRecord, WorldQueries) {
    GameData data = PlayedGame();
    EXPECT_EQ(data.GetWorld(WorldType::Crystal), nullptr);
    EXPECT_EQ(data.GetWorld(WorldType::Snow), &data.SnowWorld);
    EXPECT_EQ(GameData::SecretsFoundInWorld(data.CuddlyWorld), 5);
    EXPECT_EQ(data.GetPaintingCount(), 1);
    EXPECT_EQ(data.GetDestroyedCritterCount(), 5);
    EXPECT_FALSE(data.HasVisitedEveryLevel());

    struct Case {
        bool visited, cured, allCollected, levels, expectCured;
    } cases[] = {
        {true, false, true, true, true},   {true, false, false, true, false}, {true, false, false, false, true},
        {false, false, true, true, false}, {false, false, false, false, false}, {false, true, false, true, true},
    };
    for (const Case& c : cases) {
        World world(WorldType::Snow);
        world.VisitedEveryLevel = c.visited;
        world.IsCured = c.cured;
        if (c.levels) {
            auto level = std::make_shared<Level>();
            level->Collectibles = {Entry(Collectible{0, true, false}), Entry(Collectible{1, c.allCollected, false})};
            world.Levels = {level};
        }
        world.ValidateIsCured();
        EXPECT_EQ(world.IsCured, c.expectCured) << c.visited << c.cured << c.allCollected << c.levels;
    }
}

class GameRecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("squidge-game-record-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(GameRecordFileTest, MissingGivesDefaultsAndDamagedIsReportedAndLeftAlone) {
    const std::string path = (dir_ / "save.dat").string();
    GameRecordLoad missing = LoadGameRecord(path);
    EXPECT_EQ(missing.status, GameRecordLoad::Status::Missing);
    EXPECT_EQ(missing.data.Language, Language::NotSet);
    EXPECT_TRUE(missing.data.HasUnlockedDash);
    EXPECT_EQ(missing.data.SnowWorld.Type, WorldType::Snow);

    std::string bytes = GameRecordWriter().Write(PlayedGame());
    ASSERT_TRUE(WriteFileAtomic(path, bytes).ok());
    EXPECT_EQ(LoadGameRecord(path).status, GameRecordLoad::Status::Loaded);

    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(WriteFileAtomic(path, bytes).ok());
    LogCapture log;
    GameRecordLoad damaged = LoadGameRecord(path);
    EXPECT_EQ(damaged.status, GameRecordLoad::Status::Corrupted);
    EXPECT_TRUE(log.Contains("<color=red>SAVE FILE CORRUPTED</color>"));
    EXPECT_TRUE(log.Contains(path + ": byte ")) << "the reason names the file and the place";
    EXPECT_EQ(ReadWholeFile(path).value(), bytes);
}

}  // namespace
}  // namespace sq
