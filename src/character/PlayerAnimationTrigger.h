#pragma once
// Starts an animation when the player (or a crystal critter) enters its
// area: sets a named trigger on an animator and raises OnTriggerAnimation;
// with a positive cool-down it fires at most once per cool-down.
#include <string>

#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class Collider;

class PlayerAnimationTrigger : public Component {
public:
    // ---- designer fields ----
    Weak<Object> ObjectAnimator;  // the object whose Animator is told
    std::string AnimationTriggerName;
    float CooldownTime = -1;      // seconds; <= 0: every entry fires
    bool _playAnimation = false;  // armed (levels set it)

    Event<> OnTriggerAnimation;

    // ---- engine calls ----
    void OnFirstFrame() override;
    void OnTriggerEnter(Collider& other) override;

    int TimesFired() const { return _fired; }

private:
    Sequence Cooldown();
    int _fired = 0;
};

}  // namespace sq
