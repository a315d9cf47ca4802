/*
 * Marks the platform as soft, attaches the volume that reports the blob, and picks the side-hit
 * factor by shape.
 */
#include "mechanisms/BouncingPlatform.h"

#include "mechanisms/PlatformTriggerVolume.h"

namespace sq {

namespace {
constexpr const char* kBounceVolumeName = "BounceVolume";
}  // namespace

void BouncingPlatform::OnCreate() {
    Platform::OnCreate();
    // Set after the base call, so that SOFT is the type that stands when this method ends.
    Type = PlatformType::SOFT;
    // The blob's dispatch bounces it when it enters this volume.
    PlatformTriggerVolume::Attach(GetObject(), kBounceVolumeName);
}

float BouncingPlatform::GetHorizontalBounceModifier(SHAPE shape) const {
    switch (shape) {
        case SHAPE::Normal:
            return HorizontalBounceModifier_Normal;
        case SHAPE::Long:
            return HorizontalBounceModifier_Long;
        case SHAPE::Flat:
            return HorizontalBounceModifier_Flat;
        default:
            return 1;
    }
}

}  // namespace sq
