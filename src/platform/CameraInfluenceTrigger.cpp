/*
 * Makes a trigger area lend the follow camera an extra target while it is entered. Entering adds
 * the target with this area's influences and leaving removes it, both over Duration, so
 * CameraFollow does the blending and this class keeps no blend state. With no follow camera in the
 * scene, both calls end after the base call.
 */
#include "platform/CameraInfluenceTrigger.h"

#include "platform/CameraFollow.h"
#include "platform/Collider.h"
#include "platform/Registry.h"

namespace sq {

// Falls through three sources: Target's position, then the centre of the collider's world bounds,
// then the object's own position when there is no collider.
Vec2 CameraInfluenceTrigger::FocusPoint() const {
    if (const Object* t = Target.get()) return t->GetTransform().Position().xy();
    if (const Collider* c = GetComponent<Collider>()) return c->WorldBounds().Center();
    return GetTransform().Position().xy();
}

void CameraInfluenceTrigger::EnteredTrigger() {
    CameraTriggerArea::EnteredTrigger();
    CameraFollow* follow = Follow();
    if (!follow) return;
    if (Object* t = Target.get()) {
        // No offset here: the rig adds offsets to the target's position, and the pull is meant for
        // that position itself.
        follow->AddTarget(t->GetTransform(), InfluenceH, InfluenceV, Duration);
        return;
    }
    // The area's own transform sits at its corner; the offset puts the pull
    // on the area's centre.
    follow->AddTarget(GetTransform(), InfluenceH, InfluenceV, Duration, FocusPoint() - GetTransform().Position().xy());
}

void CameraInfluenceTrigger::ExitedTrigger() {
    CameraTriggerArea::ExitedTrigger();
    CameraFollow* follow = Follow();
    if (!follow) return;
    const Object* t = Target.get();
    follow->RemoveTarget(t ? t->GetTransform() : GetTransform(), Duration);
}

// The cast turns a pointer to a base class member into one of the derived class, matching the
// other fields.
static const auto kCameraInfluenceTriggerType = ComponentType<CameraInfluenceTrigger>("CameraInfluenceTrigger")
                                                    .Field("TriggerTag", static_cast<std::string CameraInfluenceTrigger::*>(&CameraTriggerArea::TriggerTag))
                                                    .Field("InfluenceH", &CameraInfluenceTrigger::InfluenceH)
                                                    .Field("InfluenceV", &CameraInfluenceTrigger::InfluenceV)
                                                    .Field("Duration", &CameraInfluenceTrigger::Duration)
                                                    .Field("Target", &CameraInfluenceTrigger::Target);

}  // namespace sq
