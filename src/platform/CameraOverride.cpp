/*
 * Stores the pose and view size of a camera override and switches it on; CameraFollow reads the
 * component in its step.
 */
#include "platform/CameraOverride.h"

#include "platform/Registry.h"

namespace sq {

// The values go in before enabling, so whatever reacts to the switch already finds the new ones.
void CameraOverride::Override(Vec3 position, float size) {
    OverridePosition = position;
    OverrideSize = size;
    SetEnabled(true);
}

static const auto kCameraOverrideType = ComponentType<CameraOverride>("CameraOverride")
                                            .Field("OverridePosition", &CameraOverride::OverridePosition)
                                            .Field("OverrideSize", &CameraOverride::OverrideSize)
                                            .Field("ReleaseDuration", &CameraOverride::ReleaseDuration);

}  // namespace sq
