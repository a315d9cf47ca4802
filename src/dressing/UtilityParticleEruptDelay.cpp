/*
 * Runs the delay as a sequence begun on the first frame, so no timer has to be kept in the
 * component.
 */
#include "dressing/UtilityParticleEruptDelay.h"

#include "platform/ParticleSystem.h"
#include "platform/Registry.h"

namespace sq {

void UtilityParticleEruptDelay::OnFirstFrame() { StartSequence(*this, Erupt(), "erupt"); }

Sequence UtilityParticleEruptDelay::Erupt() {
    co_await Wait(DelayTime);
    // Looked up after the wait; an object with no particle effect by then just ends the sequence.
    if (auto* particles = GetComponent<ParticleSystem>()) particles->Play();
}

namespace {
const bool kEruptRegistration = [] {
    ComponentType<UtilityParticleEruptDelay>("UtilityParticleEruptDelay")
        .Field("DelayTime", &UtilityParticleEruptDelay::DelayTime);
    return true;
}();
}  // namespace

}  // namespace sq
