#pragma once
// Saves killed at random moments: a child process saves in a loop and is
// killed, again and again; after each kill the test opens what the disk holds
// and checks it. The kill moments adapt to how fast saves go (a sanitizer
// build's child may not reach its first save for a long while), so every
// speed sees kills before, during and between writes. SQUIDGE_KILL_ROUNDS
// sets the number of kills (100 by default; the long form runs 1000).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace sq::testing {

inline int KillRounds() {
    const char* rounds = std::getenv("SQUIDGE_KILL_ROUNDS");
    return rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 100;
}

// Temporary files an atomic write of `fileName` leaves in `dir` when killed.
inline int TemporariesIn(const std::filesystem::path& dir, const std::string& fileName) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        count += entry.path().filename().string().rfind(fileName + ".tmp-", 0) == 0;
    return count;
}

struct KillCounts {
    int kills = 0;
    int midWrite = 0;  // kills that left a temporary file behind
    int advanced = 0;  // kills after which the file held a newer save
};

// `saveForever()` runs in the child and saves until it is killed.
// `check(round, advanced)` opens the file after a kill (which must clear the
// temporaries), asserts on it and sets `advanced` when it holds a newer save
// than the last round saw.
template <class SaveForever, class Check>
KillCounts KillWhileSaving(int kills, const std::filesystem::path& dir, const std::string& fileName,
                           SaveForever saveForever, Check check) {
    std::mt19937 random(14);
    // Kills land anywhere up to this long after the start; the bound grows
    // while no save gets through and shrinks back as they do.
    double longestDelay = 12000;  // microseconds
    KillCounts counts;
    for (int round = 0; round < kills; ++round) {
        const pid_t child = fork();
        if (child < 0) {
            ADD_FAILURE() << "fork failed";
            break;
        }
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            saveForever();
            _exit(0);
        }
        usleep(static_cast<useconds_t>(std::uniform_real_distribution<double>(0, longestDelay)(random)));
        kill(child, SIGKILL);
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFSIGNALED(status)) {
            ADD_FAILURE() << "round " << round << ": the child stopped by itself, status " << status;
            break;
        }
        ++counts.kills;
        counts.midWrite += TemporariesIn(dir, fileName) > 0;
        bool advanced = false;
        check(round, advanced);
        if (::testing::Test::HasFatalFailure()) break;
        EXPECT_EQ(TemporariesIn(dir, fileName), 0) << "round " << round << ": temporaries left once the file was opened";
        counts.advanced += advanced;
        longestDelay = advanced ? std::max(12000.0, longestDelay * 0.7) : std::min(2e6, longestDelay * 1.25);
    }
    return counts;
}

}  // namespace sq::testing
