/*
 * Starts a waiting movement, and the tense music with it, when an object tagged Player enters the
 * area. The collider's enabled flag is the whole armed state: an entry clears it, so further
 * entries do nothing until Reset sets it again through the delayed Rearm sequence.
 */
#include "mechanisms/MovingBehaviourTrigger.h"

#include "core/IChaseMusic.h"
#include "mechanisms/MovingBehaviour.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace sq {

void MovingBehaviourTrigger::OnCreate() { _collider = GetComponent<Collider>(); }

void MovingBehaviourTrigger::OnFirstFrame() {
    _music = GetScene().FindFirst<IChaseMusic>(true);
    if (!_music)
        Log::Warning("MovingBehaviourTrigger \"" + GetObject().Name() + "\": the scene has no music controller");
}

void MovingBehaviourTrigger::OnTriggerEnter(Collider& other) {
    if (!IsActiveAndEnabled() || !Armed() || !other.GetObject().CompareTag("Player")) return;
    if (_music) _music->GoToTension();
    if (Object* target = TriggerTarget.get())
        if (auto* mover = target->GetComponent<MovingBehaviour>()) mover->TriggerStart();
    // Armed() has already found _collider non-null. The area goes off even when no target or mover
    // was found.
    _collider->SetEnabled(false);
}

bool MovingBehaviourTrigger::Armed() const { return _collider && _collider->Enabled(); }

void MovingBehaviourTrigger::Reset() { StartSequence(*this, Rearm(), "rearm"); }

Sequence MovingBehaviourTrigger::Rearm() {
    co_await Wait(kRearmDelay);
    // Reset starts this without asking Armed(), so the collider may be null here.
    if (_collider) _collider->SetEnabled(true);
}

static const auto kMovingBehaviourTriggerRegistration =
    ComponentType<MovingBehaviourTrigger>("MovingBehaviourTrigger")
        .Field("TriggerTarget", &MovingBehaviourTrigger::TriggerTarget)
        .Field("LazerChaseSoundEvent", &MovingBehaviourTrigger::LazerChaseSoundEvent);

}  // namespace sq
