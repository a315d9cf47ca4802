// A save killed at any moment leaves the level file whole: after each kill
// the file parses and holds the records of one complete save, never older
// than the last one seen, and the temporaries killed saves leave behind are
// gone once the file is opened again (KilledSaves.h: SQUIDGE_KILL_ROUNDS).
#include "progression/LevelFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "KilledSaves.h"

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
void SaveForever(const std::string& path) {
    LevelFile file(path);
    file.Read();
    int generation = GenerationIn(file.Records());
    for (int saves = 0; saves < 1000000; ++saves) {
        for (const auto& level : Generation(++generation)) file.Put(level);
        if (!file.Write()) _exit(3);
    }
}

TEST(LevelFileKill, KilledSavesLeaveOneWholeSave) {
    const fs::path dir = fs::temp_directory_path() / ("squidge-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "Data").string();

    int lastGeneration = -1;
    const testing::KillCounts counts = testing::KillWhileSaving(
        testing::KillRounds(), dir, "Data", [&] { SaveForever(path); },
        [&](int round, bool& advanced) {
            LevelFile file(path);
            const LevelFile::ReadOutcome outcome = file.Read();
            if (outcome == LevelFile::ReadOutcome::Missing && lastGeneration < 0) return;  // killed before its first save
            ASSERT_EQ(outcome, LevelFile::ReadOutcome::Read) << "round " << round;
            const int generation = GenerationIn(file.Records());
            ASSERT_GE(generation, lastGeneration) << "round " << round << " went back to an older save";
            ASSERT_EQ(WriteLevelFile(file.Records()), WriteLevelFile(Generation(generation)))
                << "round " << round << " holds a mix of saves";
            advanced = generation > lastGeneration;
            lastGeneration = generation;
        });
    EXPECT_FALSE(fs::exists(path + ".corrupt")) << "no kill ever made the file unreadable";
    std::printf("kill test: %d kills, %d during a write (a temporary left behind), %d advanced the save, last save %d\n",
                counts.kills, counts.midWrite, counts.advanced, lastGeneration);
    EXPECT_GT(counts.advanced, 0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sq
