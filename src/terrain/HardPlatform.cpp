/*
 * Makes a platform that cannot be dented: each engine call runs the base class step first and then
 * marks the type HARD, while the quad is built just once, on creation.
 */
#include "terrain/HardPlatform.h"

#include "platform/Registry.h"

namespace sq {

void HardPlatform::OnCreate() {
    Platform::OnCreate();
    Type = PlatformType::HARD;
    MakeUnitQuad();
}

void HardPlatform::OnFirstFrame() {
    Platform::OnFirstFrame();
    Type = PlatformType::HARD;
}

static const auto kHardPlatformRegistration = ComponentType<HardPlatform>("HardPlatform")
                                                  .Field("HardPlatformHolder", &HardPlatform::HardPlatformHolder)
                                                  .Field("MakePlatformHolder", &HardPlatform::MakePlatformHolder);

}  // namespace sq
