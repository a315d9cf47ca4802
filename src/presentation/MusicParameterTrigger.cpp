/*
 * Reacts to the player's body entering a trigger area by logging the area's parameter name and,
 * for GoToMain, telling the LevelManager that the intro is passed. One name table serves both the
 * designer's enum field and the log, so the two agree. IsPlayerBody decides which colliders count.
 */
#include "presentation/MusicParameterTrigger.h"

#include <string>

#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "progression/LevelManager.h"

namespace sq {
namespace {

// The numbers must match the MusicParameter enumerators; a value with no entry here is logged as
// "Unknown".
const std::vector<std::pair<std::string, int>> kParameterNames = {
    {"GoToMain", 0}, {"GoToEvent", 1},  {"GoToOutro", 2},      {"GoToPortal", 3},
    {"CuredPortal", 4}, {"GoToBase", 5}, {"CuredOverworld", 6},
};

const auto kRegistration =
    ComponentType<MusicParameterTrigger>("MusicParameterTrigger").EnumField("Parameter", &MusicParameterTrigger::Parameter, kParameterNames);

}  // namespace

std::string_view MusicParameterName(MusicParameter parameter) {
    for (const auto& [name, value] : kParameterNames)
        if (value == static_cast<int>(parameter)) return name;
    return "Unknown";
}

bool IsPlayerBody(const Collider& collider) {
    if (collider.isTrigger) return false;
    for (const Object* o = &collider.GetObject(); o; o = o->Parent())
        if (o->CompareTag("Player")) return true;
    return false;
}

void MusicParameterTrigger::OnTriggerEnter(Collider& other) {
    if (!Enabled() || !IsPlayerBody(other)) return;
    // Passing the intro is kept in the level's record, so a restart of the
    // level skips it.
    if (Parameter == MusicParameter::GoToMain)
        if (LevelManager* level = LevelManager::Instance(GetScene())) level->SetPlayHasPassedIntro(true);
    Log::Info(MusicParameterName(Parameter));
}

}  // namespace sq
