/*
 * Writes AllowDashing on the character that crosses the area's edge. Nothing is counted or
 * remembered, so with overlapping areas the latest enter or leave wins.
 */
#include "character/TriggerDashingOn.h"

#include "character/CharacterBehaviour.h"
#include "platform/Collider.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace sq {

// Forces the collider to be a trigger whatever the level set, then announces the change.
void TriggerDashingOn::OnCreate() {
    if (auto* box = GetComponent<Collider>()) {
        box->isTrigger = true;
        box->ShapeChanged();
    }
}

void TriggerDashingOn::Set(Collider& other, bool value) {
    if (!ToggleOnExit || !other.GetObject().CompareTag("Player")) return;
    // The blob that touched it, not just the scene's player.
    if (auto* player = other.GetObject().GetComponentInParent<CharacterBehaviour>()) player->AllowDashing = value;
}

void TriggerDashingOn::OnTriggerEnter(Collider& other) { Set(other, DashingON); }
void TriggerDashingOn::OnTriggerLeave(Collider& other) { Set(other, !DashingON); }

static const auto kTriggerDashingOnRegistration = ComponentType<TriggerDashingOn>("TriggerDashingOn")
                                                      .Field("DashingON", &TriggerDashingOn::DashingON)
                                                      .Field("ToggleOnExit", &TriggerDashingOn::ToggleOnExit);

}  // namespace sq
