// The squidge command line as tools and CI use it: headless runs, dumps,
// screenshots, determinism, and errors that exit non-zero without a crash.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Render.h"
#include "soak/SoakBot.h"

namespace {

namespace fs = std::filesystem;

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("squidge_runner_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs squidge with its own data folder and the checkout's assets (the
    // build folder may lie anywhere, so the search beside the program may
    // find none; an --assets in `args` comes later and wins); returns the
    // exit code.
    int Run(const std::string& args, std::string* stderrText = nullptr) {
        return RunBare("--data-dir " + (dir / "data").string() + " " + args, stderrText);
    }
    // Runs squidge with only these arguments (and VAR=value words before them).
    int RunBare(const std::string& args, std::string* stderrText = nullptr, const std::string& environment = "") {
        std::string errFile = (dir / "stderr.txt").string();
        std::string command = environment + " " + std::string(SQUIDGE_BINARY) + " --assets " SQUIDGE_SOURCE_DIR "/assets " +
                              args + " > /dev/null 2> " + errFile;
        int status = std::system(command.c_str());
        if (stderrText) {
            std::ifstream in(errFile);
            std::stringstream buffer;
            buffer << in.rdbuf();
            *stderrText = buffer.str();
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json ReadJson(const fs::path& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in);
    }
    void WriteScript(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    fs::path dir;
};

TEST_F(RunnerTest, HeadlessRunWritesADumpAndANonBlankScreenshot) {
    fs::path png = dir / "s.png", json = dir / "s.json";
    ASSERT_EQ(Run("--headless --level Sandbox --frames 60 --screenshot " + png.string() + " --dump-state " + json.string()), 0);
    auto dump = ReadJson(json);
    EXPECT_EQ(dump["scene"], "Sandbox");
    EXPECT_EQ(dump["frame"], 60);
    EXPECT_NEAR(dump["time"].get<double>(), 1.0, 1e-4);
    EXPECT_FALSE(dump["objects"].empty());
    EXPECT_TRUE(dump["hash"].is_string());

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(sq::RenderSystem::ReadPng(png.string(), w, h, rgba));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Not blank: more than one colour in the frame.
    size_t differing = 0;
    for (size_t i = 4; i + 3 < rgba.size(); i += 4)
        differing += rgba[i] != rgba[0] || rgba[i + 1] != rgba[1] || rgba[i + 2] != rgba[2];
    EXPECT_GT(differing, rgba.size() / 4 / 20);
}

TEST_F(RunnerTest, SameScriptGivesTheSameHashAndARecordingReplaysIt) {
    WriteScript(dir / "in.txt", "0 down right\n40 up right\n41 down jump\n50 up jump\n60 down dash\n62 up dash\n"
                                "70 touch-down 1 300 400\n75 touch-move 1 420 400\n76 touch-up 1 420 400\n");
    std::string common = "--headless --level Sandbox --frames 120 --seed 7 --input " + (dir / "in.txt").string();
    ASSERT_EQ(Run(common + " --dump-state " + (dir / "a.json").string() + " --record " + (dir / "rec.txt").string()), 0);
    ASSERT_EQ(Run(common + " --dump-state " + (dir / "b.json").string()), 0);
    auto a = ReadJson(dir / "a.json"), b = ReadJson(dir / "b.json");
    EXPECT_EQ(a["hash"], b["hash"]);
    EXPECT_EQ(a.dump(), b.dump());

    ASSERT_EQ(Run("--headless --level Sandbox --frames 120 --seed 7 --input " + (dir / "rec.txt").string() +
                  " --dump-state " + (dir / "c.json").string()),
              0);
    EXPECT_EQ(ReadJson(dir / "c.json")["hash"], a["hash"]);
}

// A recording replays to the state of the session it recorded: a key let go
// and pressed again within one frame (written down-then-up, it replayed
// ending up), and random play of walks, jumps, dashes, squashes, resets and
// overlapping swipes on both shipped levels.
TEST_F(RunnerTest, ARecordingReplaysToTheSameHash) {
    struct Case {
        std::string name, level, script;
        int frames;
    };
    const std::vector<Case> cases = {
        {"release and press in one frame", "Sandbox", "0 down right\n10 up right\n10 down right\n", 120},
        {"random play in Sandbox", "Sandbox", sq::soak::RandomScript(5, 1800), 1800},
        {"random play in Playground", "Playground", sq::soak::RandomScript(6, 1800), 1800},
    };
    for (const Case& c : cases) {
        WriteScript(dir / "live.txt", c.script);
        const std::string common = "--headless --level " + c.level + " --frames " + std::to_string(c.frames) + " --seed 3";
        ASSERT_EQ(Run(common + " --input " + (dir / "live.txt").string() + " --record " + (dir / "rec.txt").string() +
                      " --dump-state " + (dir / "live.json").string()),
                  0)
            << c.name;
        ASSERT_EQ(Run(common + " --input " + (dir / "rec.txt").string() + " --dump-state " + (dir / "replay.json").string()),
                  0)
            << c.name;
        const auto live = ReadJson(dir / "live.json"), replay = ReadJson(dir / "replay.json");
        EXPECT_EQ(live["player"]["position"], replay["player"]["position"]) << c.name;
        EXPECT_EQ(live["hash"], replay["hash"]) << c.name;
    }
}

// A headless run given no data folder plays from the defaults and keeps
// nothing: the player's own settings (a folder that turns the sound off)
// cannot change its result, and their folder is left as it was. Given the
// folder, the run plays with its settings and the dump says which.
TEST_F(RunnerTest, AHeadlessRunWithoutADataFolderUsesTheDefaultsAndWritesNothing) {
    const fs::path players = dir / "players", empty = dir / "empty";
    fs::create_directories(players / "squidge");
    fs::create_directories(empty);
    const std::string settings = R"({"Sound": 0, "InputStyle": 1})";
    WriteScript(players / "squidge" / "prefs.json", settings);
    const std::string run = "--headless --level Playground --frames 120 --seed 2 --dump-state ";

    ASSERT_EQ(RunBare(run + (dir / "theirs.json").string(), nullptr, "XDG_DATA_HOME=" + players.string()), 0);
    ASSERT_EQ(RunBare(run + (dir / "clean.json").string(), nullptr, "XDG_DATA_HOME=" + empty.string()), 0);
    const auto theirs = ReadJson(dir / "theirs.json"), clean = ReadJson(dir / "clean.json");
    EXPECT_EQ(theirs["hash"], clean["hash"]) << "the player's settings changed a headless run";
    EXPECT_TRUE(theirs.value("prefs", nlohmann::json::object()).empty()) << theirs["prefs"].dump();
    EXPECT_TRUE(fs::is_empty(empty)) << "a headless run wrote into the data folder";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(players / "squidge")) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"prefs.json"});
    std::ifstream in(players / "squidge" / "prefs.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), settings);

    ASSERT_EQ(RunBare("--data-dir " + (players / "squidge").string() + " " + run + (dir / "given.json").string()), 0);
    const auto given = ReadJson(dir / "given.json");
    EXPECT_EQ(given["prefs"]["Sound"], 0) << "the dump does not say which settings the run used";
}

TEST_F(RunnerTest, BadArgumentsAndInputsExitNonZeroWithAMessage) {
    WriteScript(dir / "bad.txt", "0 down right\nten up right\n");
    struct Case {
        std::string args;
        std::string fragment;
    };
    const std::vector<Case> cases = {
        {"--frobnicate", "unknown option"},
        {"--headless --level Sandbox", "--frames"},
        {"--headless --frames x", "whole number"},
        {"--size 12", "WxH"},
        {"--headless --frames 1 --input " + (dir / "missing.txt").string(), "cannot open"},
        {"--headless --frames 1 --input " + (dir / "bad.txt").string(), "line 2"},
        {"--headless --frames 1 --level " + (dir / "nowhere.tmj").string(), "nowhere.tmj"},
        // Readers refuse what is not a regular file before reading a byte.
        {"--headless --frames 1 --input " + dir.string(), "a folder"},
        {"--headless --frames 1 --input /dev/zero", "not a regular file"},
        {"--headless --frames 1 --level /dev/zero", "not a regular file"},
        {"--headless --frames 1 --input " + (dir / "unknown-key.txt").string(), "unknown key \"Hyperspace\""},
    };
    WriteScript(dir / "unknown-key.txt", "0 down right\n1 down Hyperspace\n");
    for (const Case& c : cases) {
        std::string err;
        int code = Run(c.args, &err);
        EXPECT_NE(code, 0) << c.args;
        EXPECT_GT(code, 0) << c.args << " crashed";
        EXPECT_NE(err.find(c.fragment), std::string::npos) << c.args << " said: " << err;
    }
}

// An option, a file name or a key holding an escape sequence is shown
// escaped: a message never drives the terminal.
TEST_F(RunnerTest, MessagesShowControlBytesEscaped) {
    WriteScript(dir / "keys.txt", "0 down \x1b[2J\n");
    for (const std::string& args : {std::string("--frob\x1b[31m"),
                                    "--headless --frames 1 --input " + (dir / "keys.txt").string(),
                                    "--headless --frames 1 --level '" + (dir / "no\rwhere").string() + "'"}) {
        std::string err;
        EXPECT_NE(Run(args, &err), 0);
        EXPECT_EQ(err.find_first_of("\x1b\r"), std::string::npos) << err;
        EXPECT_TRUE(err.find("\\x1b") != std::string::npos || err.find("\\x0d") != std::string::npos) << err;
    }
}

TEST_F(RunnerTest, ValidatePassesOnTheShippedAssets) {
    std::string err;
    EXPECT_EQ(Run("--validate", &err), 0) << err;
}

}  // namespace
