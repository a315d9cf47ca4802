#pragma once
// Level numbering: a level is numbered world × 10 + its level within the
// world and lives in the scene "World-<world>-<level>". World 1 holds levels
// 0..9 (10..19; "World-1-0" is the tutorial start), worlds 2, 3 and 5 hold
// 1..9 (21..29, 31..39, 51..59) and world 4 holds 1..8 (41..48).
#include <optional>
#include <string>
#include <string_view>

namespace sq {

struct LevelId {
    int world = 0;
    int level = 0;
    bool operator==(const LevelId&) const = default;
};

class LevelNumbers {
public:
    static constexpr int WorldCount = 5;

    static constexpr int Number(int world, int level) { return world * 10 + level; }
    static constexpr int WorldOf(int number) { return number / 10; }
    static constexpr int LevelOf(int number) { return number % 10; }

    // "World-" + world + "-" + level.
    static std::string SceneName(int world, int level);
    static std::string SceneName(int number) { return SceneName(WorldOf(number), LevelOf(number)); }
    // The world and level of a level scene's name: "World-", one digit, "-",
    // one digit, nothing else. Whether that level exists is IsLevel's question.
    static std::optional<LevelId> ParseSceneName(std::string_view sceneName);

    // First and last level numbers of a world; 0 outside worlds 1..5.
    static int FirstLevel(int world);
    static int LastLevel(int world);
    // What a world's highest-level key holds once the world is finished in
    // play: the number after its last level (20, 30, 40, 49, 60).
    static int FinishedMarker(int world) { return LastLevel(world) == 0 ? 0 : LastLevel(world) + 1; }
    // True for the numbers of the levels that exist.
    static bool IsLevel(int number);
    // The level after `number`: the next of its world, else the first of the
    // next world; 0 after the last level of the last world or for a
    // number that is not a level.
    static int NextLevel(int number);
};

}  // namespace sq
