// Every input a fuzz target ever tripped over (fuzz/regressions/<target>/),
// and the seed corpus beside them, replayed through the same checks the fuzz
// targets run, so a fixed reader stays fixed in the ordinary suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/FuzzChecks.h"
#include "../../fuzz/SaveChecks.h"

namespace sq {
namespace {

namespace fs = std::filesystem;
using Check = std::string (*)(const uint8_t*, size_t);

// Gathers the stored inputs of one fuzz target and runs each through that target's check, one test
// per target. The files come from the regressions and corpus folders together and are sorted,
// since directory order is unspecified and reports should come in a stable order. A folder that
// can't be opened adds no files instead of throwing, so the emptiness test in the replay step is
// what catches a wrong target name.
std::vector<fs::path> InputsOf(const std::string& target) {
    std::vector<fs::path> files;
    for (const char* folder : {"regressions", "corpus"}) {
        fs::path dir = fs::path(SQUIDGE_SOURCE_DIR) / "fuzz" / folder / target;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A check returns an empty string when the input passes and a description of the problem
// otherwise. Failures are expectations and not assertions, so one bad file doesn't hide the ones
// after it.
void Replay(const std::string& target, Check check) {
    const std::vector<fs::path> files = InputsOf(target);
    ASSERT_FALSE(files.empty()) << "no seed corpus for " << target;
    for (const fs::path& file : files) {
        // Binary mode keeps the bytes exactly as stored, with no line-end translation.
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "") << file.string();
    }
}

TEST(FuzzRegressions, Levels) { Replay("level", fuzz::CheckLevel); }
TEST(FuzzRegressions, Prefabs) { Replay("prefab", fuzz::CheckPrefab); }
TEST(FuzzRegressions, Preferences) { Replay("prefs", fuzz::CheckPrefs); }
TEST(FuzzRegressions, InputScripts) { Replay("input_script", fuzz::CheckInputScript); }
TEST(FuzzRegressions, LevelRecords) { Replay("level_records", fuzz::CheckLevelRecords); }
TEST(FuzzRegressions, GameRecords) { Replay("game_record", fuzz::CheckGameRecord); }
TEST(FuzzRegressions, SceneLists) { Replay("scene_list", fuzz::CheckSceneList); }
TEST(FuzzRegressions, CommandLines) { Replay("command_line", fuzz::CheckCommandLine); }

}  // namespace
}  // namespace sq
