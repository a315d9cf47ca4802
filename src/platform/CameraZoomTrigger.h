#pragma once
// An area that eases the view size to TargetZoom when entered.
#include "platform/CameraTriggerArea.h"
#include "platform/Easing.h"

namespace sq {

class CameraZoomTrigger : public CameraTriggerArea {
public:
    float TargetZoom = 540;   // orthographic size inside the area
    float Duration = 1;       // seconds of the ease
    EaseType Ease = EaseType::QuadInOut;
    bool RestoreOnExit = false;  // ease back to the size the view had on entering

    void EnteredTrigger() override;
    void ExitedTrigger() override;

private:
    float _sizeOnEnter = 0;
};

}  // namespace sq
