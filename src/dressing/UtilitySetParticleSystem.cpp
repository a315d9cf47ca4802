/*
 * Copies the layer name and order to the particle effect once, on the first frame; changing the
 * fields afterwards has no effect on it.
 */
#include "dressing/UtilitySetParticleSystem.h"

#include "platform/ParticleSystem.h"
#include "platform/Registry.h"

namespace sq {

void UtilitySetParticleSystem::OnFirstFrame() {
    // An object without a particle effect is left as it is.
    if (auto* particles = GetComponent<ParticleSystem>()) {
        particles->sortingLayer = layerString;
        particles->sortingOrder = layerOrder;
    }
}

namespace {
const bool kUtilitySetParticleSystemRegistration = [] {
    ComponentType<UtilitySetParticleSystem>("UtilitySetParticleSystem")
        .Field("layerString", &UtilitySetParticleSystem::layerString)
        .Field("layerOrder", &UtilitySetParticleSystem::layerOrder);
    return true;
}();
}  // namespace

}  // namespace sq
