/*
 * Hands the designer's chosen mood to the scene's music controller when a player body enters the
 * area.
 */
#include "presentation/FinalWorldMusicTrigger.h"

#include "platform/Collider.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "presentation/MusicParameterTrigger.h"

namespace sq {
namespace {

const auto kRegistration = ComponentType<FinalWorldMusicTrigger>("FinalWorldMusicTrigger")
                               .EnumField("StateToTransition", &FinalWorldMusicTrigger::StateToTransition,
                                          {{"Standard", 0}, {"Tension", 1}, {"Narrative", 2}});

}  // namespace

// The controller is looked up once and held weakly, so in a scene without one the trigger does
// nothing.
void FinalWorldMusicTrigger::OnCreate() { _controller = GetScene().FindFirst<FinalSceneMusicController>(true); }

void FinalWorldMusicTrigger::OnTriggerEnter(Collider& other) {
    if (!Enabled() || !IsPlayerBody(other)) return;
    // GoTo applies the controller's own rules, so a request for Tension counts only while the mood
    // is Standard.
    if (FinalSceneMusicController* controller = _controller.get()) controller->GoTo(StateToTransition);
}

}  // namespace sq
