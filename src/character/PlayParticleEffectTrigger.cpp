/*
 * On the player's entry, gathers particle systems from the named objects, or from its own children
 * when no names are given, and plays them all. _hasPlayed blocks further entries while PlayOnce is
 * set, until Reset clears it.
 */
#include "character/PlayParticleEffectTrigger.h"

#include <vector>

#include "platform/Collider.h"
#include "platform/ParticleSystem.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

void PlayParticleEffectTrigger::OnFirstFrame() {
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
}

void PlayParticleEffectTrigger::OnTriggerEnter(Collider& other) {
    if (!other.GetObject().CompareTag("Player")) return;
    if (PlayOnce && _hasPlayed) return;
    std::vector<ParticleSystem*> systems;
    if (ParticleSystemsToPlay.empty()) {
        // The search starts at the children, so a particle system on this object itself is not
        // gathered here.
        for (Object* child : GetObject().Children()) child->GetComponentsInChildren<ParticleSystem>(systems, true);
    } else {
        // Names that match no object are skipped.
        for (const std::string& name : ParticleSystemsToPlay)
            if (Object* o = GetScene().FindObject(name)) o->GetComponentsInChildren<ParticleSystem>(systems, true);
    }
    for (ParticleSystem* p : systems) p->Play();
    // Set even when no system was found, so that entry still uses up the single play.
    _hasPlayed = true;
}

static const auto kPlayParticleEffectTriggerRegistration =
    ComponentType<PlayParticleEffectTrigger>("PlayParticleEffectTrigger")
        .Field("ParticleSystemsToPlay", &PlayParticleEffectTrigger::ParticleSystemsToPlay)
        .Field("PlayOnce", &PlayParticleEffectTrigger::PlayOnce);

}  // namespace sq
