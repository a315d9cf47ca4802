/*
 * Eases the follow camera to a zoom of its own while something is inside the area. Entering notes
 * the camera's size goal and starts the ease, and leaving can ease back to the noted size.
 */
#include "platform/CameraZoomTrigger.h"

#include "platform/CameraFollow.h"
#include "platform/Registry.h"

namespace sq {

void CameraZoomTrigger::EnteredTrigger() {
    CameraTriggerArea::EnteredTrigger();
    CameraFollow* follow = Follow();
    if (!follow) return;
    // Read before ChangeSize, which sets a new goal. If another ease is still running, its goal is
    // kept, not the size seen at that instant.
    _sizeOnEnter = follow->TargetSize();
    follow->ChangeSize(TargetZoom, Duration, Ease);
}

void CameraZoomTrigger::ExitedTrigger() {
    CameraTriggerArea::ExitedTrigger();
    CameraFollow* follow = Follow();
    // Zero means no size was noted on entering, so there is nothing to return to.
    if (RestoreOnExit && follow && _sizeOnEnter > 0) follow->ChangeSize(_sizeOnEnter, Duration, Ease);
}

static const auto kCameraZoomTriggerType = ComponentType<CameraZoomTrigger>("CameraZoomTrigger")
                                               .Field("TriggerTag", static_cast<std::string CameraZoomTrigger::*>(&CameraTriggerArea::TriggerTag))
                                               .Field("TargetZoom", &CameraZoomTrigger::TargetZoom)
                                               .Field("Duration", &CameraZoomTrigger::Duration)
                                               .EnumField("Ease", &CameraZoomTrigger::Ease, EaseTypeNames())
                                               .Field("RestoreOnExit", &CameraZoomTrigger::RestoreOnExit);

}  // namespace sq
