#include "mechanisms/Platform.h"

#include "platform/Registry.h"

namespace sq {

static const auto kPlatformRegistration =
    ComponentType<Platform>("Platform").EnumField("Type", &Platform::Type, PlatformTypeNames());

}  // namespace sq
