/*
 * Answers questions about the saved worlds: whether one is cured, which record belongs to a type,
 * and how many finds they hold. The per-world counts share one helper, and the totals add up the
 * three world records.
 */
#include "progression/GameData.h"

#include <algorithm>

namespace sq {
namespace {

// The member pointer picks the list to walk and fixes the entry type, so one loop serves secrets,
// paintings and critters.
template <class Entry, class Counted>
int CountOver(const World& world, Entries<Entry> Level::*array, Counted counted) {
    int count = 0;
    for (const std::shared_ptr<Level>& level : world.Levels) {
        if (!level) continue;
        // A null entry adds 0, because && stops before `counted` could dereference it.
        for (const std::shared_ptr<Entry>& entry : (*level).*array) count += entry && counted(*entry);
    }
    return count;
}

}  // namespace

void World::ValidateIsCured() {
    // Cured is never taken back here, even if a level's record later falls short.
    if (IsCured || !VisitedEveryLevel) return;
    // Null levels pass the test, and an empty list passes as a whole.
    IsCured = std::all_of(Levels.begin(), Levels.end(),
                          [](const std::shared_ptr<Level>& level) { return !level || level->CollectedAll(); });
}

World* GameData::GetWorld(WorldType type) {
    // Casting const away is sound because this overload runs only on a non-const object.
    return const_cast<World*>(static_cast<const GameData&>(*this).GetWorld(type));
}

const World* GameData::GetWorld(WorldType type) const {
    switch (type) {
        case WorldType::Cuddly: return &CuddlyWorld;
        case WorldType::Swamp: return &SwampWorld;
        case WorldType::Snow: return &SnowWorld;
        default: return nullptr;
    }
}

bool GameData::HasVisitedEveryLevel() const {
    return CuddlyWorld.VisitedEveryLevel && SwampWorld.VisitedEveryLevel && SnowWorld.VisitedEveryLevel;
}

int GameData::SecretsFoundInWorld(const World& world) {
    return CountOver(world, &Level::Secrets, [](const Findable& e) { return e.Found; });
}

int GameData::PaintingsFoundInWorld(const World& world) {
    return CountOver(world, &Level::Paintings, [](const Findable& e) { return e.Found; });
}

int GameData::DestroyedCrittersInWorld(const World& world) {
    return CountOver(world, &Level::Critters, [](const FloatingCritters& e) { return e.Destroyed; });
}

int GameData::GetSecretCount() const {
    return SecretsFoundInWorld(CuddlyWorld) + SecretsFoundInWorld(SwampWorld) + SecretsFoundInWorld(SnowWorld);
}

int GameData::GetPaintingCount() const {
    return PaintingsFoundInWorld(CuddlyWorld) + PaintingsFoundInWorld(SwampWorld) + PaintingsFoundInWorld(SnowWorld);
}

int GameData::GetDestroyedCritterCount() const {
    return DestroyedCrittersInWorld(CuddlyWorld) + DestroyedCrittersInWorld(SwampWorld) +
           DestroyedCrittersInWorld(SnowWorld);
}

}  // namespace sq
