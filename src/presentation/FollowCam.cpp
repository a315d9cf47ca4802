/*
 * Moves its object one damped step per frame toward the target's position plus the offset,
 * carrying its speed from call to call.
 */
#include "presentation/FollowCam.h"

#include "platform/Easing.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace sq {

void FollowCam::OnAfterFrame() {
    const Object* t = target.get();
    if (!t) return;
    const float dt = GetScene().GetEngine().GetTime().deltaTime;
    const Vec3 goal = t->GetTransform().Position() + offset;
    // The smoothing continues from the velocity left by the last frame; clearing it between frames
    // would make the glide lose its momentum.
    GetTransform().SetPosition(SmoothDamp(GetTransform().Position(), goal, velocity, smoothTime, dt));
}

static const auto kFollowCamType = ComponentType<FollowCam>("FollowCam")
                                       .Field("target", &FollowCam::target)
                                       .Field("offset", &FollowCam::offset)
                                       .Field("smoothTime", &FollowCam::smoothTime);

}  // namespace sq
