/*
 * Moves the main camera to this object and applies the zoom of the CameraZoomTrigger beside it.
 * Without that trigger it logs a warning and leaves both zoom and position alone.
 */
#include "presentation/SetCameraView.h"

#include "platform/CameraZoomTrigger.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "presentation/CameraBehaviour.h"

namespace sq {

void SetCameraView::SetCamera() {
    const CameraZoomTrigger* zoom = GetComponent<CameraZoomTrigger>();
    if (!zoom) {
        Log::Warning("SetCameraView on " + GetObject().Name() + ": no CameraZoomTrigger on the object");
        return;
    }
    CameraBehaviour::SetCameraZoom(GetScene(), zoom->TargetZoom);
    Camera* main = GetScene().GetEngine().GetRender().MainCamera();
    if (!main) return;
    const Vec3 p = GetTransform().Position();
    // Only x and y come from the object; z is the fixed camera depth, whatever the object's own z.
    main->GetTransform().SetPosition({p.x, p.y, CameraBehaviour::kCameraDepth});
}

static const auto kSetCameraViewType =
    ComponentType<SetCameraView>("SetCameraView").Field("SetCameraToTriggerView", &SetCameraView::SetCameraToTriggerView);

}  // namespace sq
