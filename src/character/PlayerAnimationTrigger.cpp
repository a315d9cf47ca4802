/*
 * Answers an accepted entry by setting the animator's trigger, counting the firing and raising the
 * event, in that order. _playAnimation gates all of it, and the cool-down sequence works by
 * clearing and restoring that same flag.
 */
#include "character/PlayerAnimationTrigger.h"

#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

void PlayerAnimationTrigger::OnFirstFrame() {
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
}

void PlayerAnimationTrigger::OnTriggerEnter(Collider& other) {
    const Object& o = other.GetObject();
    if (!_playAnimation || !(o.CompareTag("Player") || o.CompareTag("CrystalCritter"))) return;
    // A missing target or animator skips just the animation; the count and the event still follow.
    if (Object* target = ObjectAnimator.get())
        if (auto* animator = target->GetComponent<Animator>()) animator->SetTrigger(AnimationTriggerName);
    ++_fired;
    OnTriggerAnimation.Raise();
    if (CooldownTime > 0) StartSequence(*this, Cooldown(), "cooldown");
}

// With CooldownTime 2, an entry 1.5 seconds after a firing is ignored and one after 2.5 seconds
// fires again.
Sequence PlayerAnimationTrigger::Cooldown() {
    _playAnimation = false;
    co_await Wait(CooldownTime);
    _playAnimation = true;
}

static const auto kPlayerAnimationTriggerRegistration =
    ComponentType<PlayerAnimationTrigger>("PlayerAnimationTrigger")
        .Field("ObjectAnimator", &PlayerAnimationTrigger::ObjectAnimator)
        .Field("AnimationTriggerName", &PlayerAnimationTrigger::AnimationTriggerName)
        .Field("CooldownTime", &PlayerAnimationTrigger::CooldownTime)
        .Field("_playAnimation", &PlayerAnimationTrigger::_playAnimation);

}  // namespace sq
