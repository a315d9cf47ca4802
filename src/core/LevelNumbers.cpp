/*
 * Converts between level numbers and scene names and walks the level order, with FirstLevel and
 * LastLevel as the bounds that IsLevel and NextLevel rely on.
 */
#include "core/LevelNumbers.h"

namespace sq {
namespace {

constexpr std::string_view kScenePrefix = "World-";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string LevelNumbers::SceneName(int world, int level) {
    return std::string(kScenePrefix) + std::to_string(world) + "-" + std::to_string(level);
}

std::optional<LevelId> LevelNumbers::ParseSceneName(std::string_view name) {
    // "World-W-L": exactly the prefix and two single digits.
    if (name.size() != kScenePrefix.size() + 3 || name.substr(0, kScenePrefix.size()) != kScenePrefix) return std::nullopt;
    // The length check above keeps these three reads in range.
    const char world = name[kScenePrefix.size()];
    const char dash = name[kScenePrefix.size() + 1];
    const char level = name[kScenePrefix.size() + 2];
    if (!IsDigit(world) || dash != '-' || !IsDigit(level)) return std::nullopt;
    return LevelId{world - '0', level - '0'};
}

int LevelNumbers::FirstLevel(int world) {
    if (world == 1) return 10;
    if (world >= 2 && world <= WorldCount) return Number(world, 1);
    return 0;
}

int LevelNumbers::LastLevel(int world) {
    if (world == 4) return 48;
    if (world >= 1 && world <= WorldCount) return Number(world, 9);
    return 0;
}

// Number 0 needs the FirstLevel test: world 0 has 0 for both bounds, so the range check alone
// would accept it. 20 fails because world 2 starts at 21.
bool LevelNumbers::IsLevel(int number) {
    const int world = WorldOf(number);
    return number >= 0 && FirstLevel(world) != 0 && number >= FirstLevel(world) && number <= LastLevel(world);
}

int LevelNumbers::NextLevel(int number) {
    if (!IsLevel(number)) return 0;
    if (number < LastLevel(WorldOf(number))) return number + 1;
    // 48 gives FirstLevel(5) = 51; 59 asks for world 6 and gets 0.
    return FirstLevel(WorldOf(number) + 1);
}

}  // namespace sq
