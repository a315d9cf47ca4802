#include "platform/CameraTriggerArea.h"

#include "platform/CameraFollow.h"
#include "platform/Collider.h"

namespace sq {

void CameraTriggerArea::OnTriggerEnter(Collider& other) {
    if (!Counts(other)) return;
    if (++_overlaps == 1 && Enabled() && !_entered) {
        _entered = true;
        EnteredTrigger();
    }
}

void CameraTriggerArea::OnTriggerLeave(Collider& other) {
    if (!Counts(other) || _overlaps == 0) return;
    if (--_overlaps == 0 && _entered) {
        _entered = false;
        ExitedTrigger();
    }
}

bool CameraTriggerArea::Counts(const Collider& other) const {
    // Only the area's own trigger collider marks the area; another trigger
    // that merely overlaps it (a checkpoint zone) is not a visitor.
    if (other.isTrigger) return false;
    for (const Object* o = &other.GetObject(); o; o = o->Parent())
        if (o->CompareTag(TriggerTag)) return true;
    return false;
}

CameraFollow* CameraTriggerArea::Follow() const { return CameraFollow::Main(GetScene()); }

}  // namespace sq
