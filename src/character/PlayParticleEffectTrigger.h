#pragma once
// Plays particle effects when the player enters its area (a burst of petals
// on a landing spot), once unless PlayOnce is cleared. The marker sprite a
// designer sees in the editor is hidden in play.
#include <string>
#include <vector>

#include "core/IResetable.h"
#include "platform/Object.h"

namespace sq {

class Collider;

class PlayParticleEffectTrigger : public Component, public IResetable {
public:
    // ---- designer fields ----
    // Names of the objects whose particle systems play; empty: this object's children's.
    std::vector<std::string> ParticleSystemsToPlay;
    bool PlayOnce = true;

    // ---- engine calls ----
    void OnFirstFrame() override;
    void OnTriggerEnter(Collider& other) override;

    // ---- operations ----
    void Reset() override { _hasPlayed = false; }
    bool HasPlayed() const { return _hasPlayed; }

private:
    bool _hasPlayed = false;
};

}  // namespace sq
