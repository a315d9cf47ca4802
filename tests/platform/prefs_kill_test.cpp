// A settings save killed at any moment leaves the preferences file whole:
// after each kill it parses and holds one complete save, never older than
// the last one seen, and the temporaries the killed saves left behind are
// gone once the store opens the file again (KilledSaves.h: SQUIDGE_KILL_ROUNDS).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "KilledSaves.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Storage.h"

namespace sq {
namespace {

namespace fs = std::filesystem;

// Large enough that a kill often lands in the middle of writing it.
std::string PayloadFor(int generation) { return std::string(256 * 1024, static_cast<char>('a' + generation % 26)); }

// The child: carries on from what the file holds and saves until killed.
void SaveForever(const std::string& path) {
    Preferences prefs(path);
    for (int generation = prefs.GetInt("Generation", 0) + 1;; ++generation) {
        prefs.SetInt("Generation", generation);
        prefs.SetString("Payload", PayloadFor(generation));
        prefs.Save();
        if (prefs.Pending()) _exit(3);
    }
}

TEST(PrefsKill, KilledSavesLeaveOneWholeSaveAndNoTemporaries) {
    const fs::path dir = fs::temp_directory_path() / ("squidge-prefs-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.json").string();

    int lastGeneration = -1;
    const testing::KillCounts counts = testing::KillWhileSaving(
        testing::KillRounds(), dir, "prefs.json", [&] { SaveForever(path); },
        [&](int round, bool& advanced) {
            LogCapture log;
            Preferences prefs(path);
            ASSERT_EQ(log.Count(LogLevel::Warning), 0) << "round " << round << ": " << log.Lines()[0].text;
            if (!FileExists(path) && lastGeneration < 0) return;  // killed before its first save
            const int generation = prefs.GetInt("Generation", -1);
            ASSERT_GE(generation, lastGeneration) << "round " << round << " went back to an older save";
            ASSERT_EQ(prefs.GetString("Payload"), PayloadFor(generation)) << "round " << round << " holds a mix of saves";
            advanced = generation > lastGeneration;
            lastGeneration = generation;
        });
    std::printf("prefs kill test: %d kills, %d during a write (a temporary left behind), %d advanced the save\n",
                counts.kills, counts.midWrite, counts.advanced);
    EXPECT_GT(counts.advanced, 0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sq
