#pragma once
// Glides its object toward a target (plus an offset) after every frame, with
// critically damped smoothing. Nothing happens without a target.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class FollowCam : public Component {
public:
    Weak<Object> target;
    Vec3 offset{};          // world units
    float smoothTime = 0.5f;  // seconds, about the time to catch up
    Vec3 velocity{};        // the smoothing state

    void OnAfterFrame() override;
};

}  // namespace sq
