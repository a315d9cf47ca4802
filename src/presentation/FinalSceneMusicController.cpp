/*
 * Holds which of three music states the final scene is in and reports it in the state dump.
 * Tension and Narrative can be entered only from Standard, so a switch between them takes a
 * GoToStandard call first. GoTo passes through the same rules.
 */
#include "presentation/FinalSceneMusicController.h"

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {
namespace {

const auto kRegistration = ComponentType<FinalSceneMusicController>("FinalSceneMusicController")
                               .Field("PlayStandard", &FinalSceneMusicController::PlayStandard)
                               .Field("PlayTension", &FinalSceneMusicController::PlayTension)
                               .Field("PlayNarrative", &FinalSceneMusicController::PlayNarrative);

const char* StateName(FinalMusicState state) {
    switch (state) {
    case FinalMusicState::Standard: return "Standard";
    case FinalMusicState::Tension: return "Tension";
    case FinalMusicState::Narrative: return "Narrative";
    }
    // Reached only by a value outside the enumerators, so that the function still returns a
    // string.
    return "Standard";
}

}  // namespace

void FinalSceneMusicController::DumpState(StateDump& root) const {
    root.Child("audio").Set("finalMusicState", StateName(_currentState));
}

FinalSceneMusicController* FinalSceneMusicController::InScene(Scene& scene) {
    return scene.First<FinalSceneMusicController>(true);
}

void FinalSceneMusicController::GoToStandard() { _currentState = FinalMusicState::Standard; }

// During Narrative this call is ignored without notice and the state stays as it was.
void FinalSceneMusicController::GoToTension() {
    if (_currentState == FinalMusicState::Standard) _currentState = FinalMusicState::Tension;
}

void FinalSceneMusicController::GoToNarrative() {
    if (_currentState == FinalMusicState::Standard) _currentState = FinalMusicState::Narrative;
}

// A request can be refused: GoTo with Narrative while in Tension leaves Tension in place.
void FinalSceneMusicController::GoTo(FinalMusicState state) {
    switch (state) {
    case FinalMusicState::Standard: GoToStandard(); break;
    case FinalMusicState::Tension: GoToTension(); break;
    case FinalMusicState::Narrative: GoToNarrative(); break;
    }
}

}  // namespace sq
