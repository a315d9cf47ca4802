/*
 * Makes the object's own collider a trigger and, when an accepted collider enters it, sends one
 * named message to the target. The collider's enabled flag is the whole armed or spent state:
 * firing may clear it, Reset sets it again and the state dump reports it.
 */
#include "character/EventColliderTriggerUtility.h"

#include "core/IMessageReceiver.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {

void EventColliderTriggerUtility::OnCreate() {
    _collider = GetComponent<Collider>();
    if (_collider) {
        _collider->isTrigger = true;
        _collider->ShapeChanged();
    }
}

void EventColliderTriggerUtility::OnTriggerEnter(Collider& other) {
    // The enabled test also drops an entry delivered after the switch was spent, for instance when
    // two colliders come in together.
    if (!IsActiveAndEnabled() || !_collider || !_collider->Enabled()) return;
    if (!TagChecked.empty() && !other.GetObject().CompareTag(TagChecked)) return;
    // Counts accepted entries, not delivered messages: it rises even when the target is gone or
    // the event name is empty, and Reset does not clear it.
    ++_fired;
    if (Object* target = Target.get()) {
        if (!TriggeredEvent.empty() && IMessageReceiver::Send(*target, TriggeredEvent) == 0)
            Log::Warning("EventColliderTriggerUtility \"" + GetObject().Name() + "\": \"" + target->Name() +
                         "\" has no operation \"" + TriggeredEvent + "\"");
    }
    // Runs after the send, so a Reset made by the target while it handles the message is
    // overridden here.
    if (DisableAfterTrigger) _collider->SetEnabled(false);
}

void EventColliderTriggerUtility::Reset() {
    if (_collider) _collider->SetEnabled(true);
}

void EventColliderTriggerUtility::DumpState(StateDump& root) const {
    StateDump entry = root.Append("mechanisms");
    entry.Set("name", GetObject().Name());
    entry.Set("kind", "EventColliderTriggerUtility");
    entry.Set("position", GetTransform().Position());
    entry.Set("velocity", Vec3{});
    entry.Set("state", _collider && _collider->Enabled() ? "armed" : "spent");
    entry.Set("fired", _fired);
}

static const auto kEventColliderTriggerUtilityRegistration =
    ComponentType<EventColliderTriggerUtility>("EventColliderTriggerUtility")
        .Field("Target", &EventColliderTriggerUtility::Target)
        .Field("TriggeredEvent", &EventColliderTriggerUtility::TriggeredEvent)
        .Field("TagChecked", &EventColliderTriggerUtility::TagChecked)
        .Field("DisableAfterTrigger", &EventColliderTriggerUtility::DisableAfterTrigger);

}  // namespace sq
