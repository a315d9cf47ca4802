#include "mechanisms/Platform.h"

#include "platform/Collider.h"
#include "platform/Registry.h"

namespace sq {

Platform* Platform::Of(const Collider* collider) {
    return collider ? collider->GetObject().GetComponentInParent<Platform>() : nullptr;
}

static const auto kPlatformRegistration =
    ComponentType<Platform>("Platform").EnumField("Type", &Platform::Type, PlatformTypeNames());

}  // namespace sq
