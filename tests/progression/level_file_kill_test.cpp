// A save killed at any moment leaves the level file whole: after each kill
// the file parses and holds the records of one complete save, never older
// than the last one seen, and the temporaries killed saves leave behind are
// gone once the file is opened again. SQUIDGE_KILL_ROUNDS sets the number of
// kills (100 by default; the long form runs 1000).
#include "progression/LevelFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/Storage.h"

namespace sq {
namespace {

namespace fs = std::filesystem;

// Every record of save number `generation`: the number is in several
// records, and one level is large enough that a kill often lands mid-write.
LevelRecords Generation(int generation) {
    LevelRecords levels;
    for (int l = 0; l < 3; ++l) {
        auto level = std::make_shared<Level>();
        level->Name = "World-1-" + std::to_string(l + 1);
        level->Buttons = {std::make_shared<Button>(Button{generation, generation % 2 == 0})};
        level->InfectionLevel = 1.0f / static_cast<float>(generation % 97 + 1);
        const int critters = l == 2 ? 1500 : 1 + generation % 5;
        for (int c = 0; c < critters; ++c)
            level->Critters.push_back(std::make_shared<FloatingCritters>(FloatingCritters{c, (c + generation) % 3 == 0}));
        levels.push_back(level);
    }
    return levels;
}

int GenerationIn(const LevelRecords& levels) {
    return levels.empty() || levels[0]->Buttons.empty() || !levels[0]->Buttons[0] ? -1 : levels[0]->Buttons[0]->ID;
}

// The child: carries on from what the file holds and saves until killed.
[[noreturn]] void SaveForever(const std::string& path) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    LevelFile file(path);
    file.Read();
    int generation = GenerationIn(file.Records());
    for (int saves = 0; saves < 1000000; ++saves) {
        for (const auto& level : Generation(++generation)) file.Put(level);
        if (!file.Write()) _exit(3);
    }
    _exit(0);
}

int TemporariesIn(const fs::path& dir) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        count += entry.path().filename().string().rfind("Data.tmp-", 0) == 0;
    return count;
}

TEST(LevelFileKill, KilledSavesLeaveOneWholeSave) {
    const char* rounds = std::getenv("SQUIDGE_KILL_ROUNDS");
    const int kills = rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 100;
    const fs::path dir = fs::temp_directory_path() / ("squidge-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "Data").string();

    std::mt19937 random(14);
    // Kills land anywhere up to this long after the start; the bound grows
    // while no save gets through (a slow sanitizer build, a busy machine) and
    // shrinks back as they do, so every speed sees kills before, during and
    // between writes.
    double longestDelay = 12000;  // microseconds
    int lastGeneration = -1, killedMidWrite = 0, advanced = 0;
    for (int round = 0; round < kills; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(path);
        usleep(static_cast<useconds_t>(std::uniform_real_distribution<double>(0, longestDelay)(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

        killedMidWrite += TemporariesIn(dir) > 0;
        LevelFile file(path);
        const LevelFile::ReadOutcome outcome = file.Read();
        EXPECT_EQ(TemporariesIn(dir), 0) << "round " << round;
        if (outcome == LevelFile::ReadOutcome::Missing && lastGeneration < 0) {  // killed before its first save
            longestDelay = std::min(2e6, longestDelay * 1.25);
            continue;
        }
        ASSERT_EQ(outcome, LevelFile::ReadOutcome::Read) << "round " << round;
        const int generation = GenerationIn(file.Records());
        ASSERT_GE(generation, lastGeneration) << "round " << round << " went back to an older save";
        ASSERT_EQ(WriteLevelFile(file.Records()), WriteLevelFile(Generation(generation)))
            << "round " << round << " holds a mix of saves";
        advanced += generation > lastGeneration;
        longestDelay = generation > lastGeneration ? std::max(12000.0, longestDelay * 0.7) : std::min(2e6, longestDelay * 1.25);
        lastGeneration = generation;
    }
    EXPECT_FALSE(fs::exists(path + ".corrupt")) << "no kill ever made the file unreadable";
    std::printf("kill test: %d kills, %d during a write (a temporary left behind), %d advanced the save, last save %d\n",
                kills, killedMidWrite, advanced, lastGeneration);
    EXPECT_GT(advanced, 0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sq
