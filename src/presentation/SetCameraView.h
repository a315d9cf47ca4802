#pragma once
// Puts the main camera on this object's view at once: the view size of the
// zoom trigger on the same object, centred on this object. Designers bind
// SetCamera to scene events.
#include "platform/Object.h"

namespace sq {

class SetCameraView : public Component {
public:
    bool SetCameraToTriggerView = false;  // kept for the scenes; nothing reads it

    void SetCamera();
};

}  // namespace sq
