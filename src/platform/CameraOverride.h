#pragma once
// While enabled, holds the rig's camera at a given position and view size,
// whatever it follows. When switched off the rig glides back to its targets
// from where the override left it, and the view size eases back.
// Usually placed on the rig disabled ("enabled": false) and switched on by code.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class CameraOverride : public Component {
public:
    Vec3 OverridePosition{};     // world units (z ignored)
    float OverrideSize = 540;    // orthographic size while overriding
    float ReleaseDuration = 0.5f;  // seconds the view size takes to ease back

    // Sets the values and switches the override on.
    void Override(Vec3 position, float size);
    // Switches it off.
    void Release() { SetEnabled(false); }
    bool Overriding() const { return IsActiveAndEnabled(); }
};

}  // namespace sq
