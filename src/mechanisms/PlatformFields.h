#pragma once
// The designer fields every platform kind shares, for the registration of
// a kind derived from Platform (the level reader matches the exact class).
#include "mechanisms/Platform.h"
#include "platform/Registry.h"

namespace sq {

template <class T>
ComponentType<T>& PlatformFields(ComponentType<T>& type) {
    // The base's members, seen as members of T.
    return type.EnumField("Type", static_cast<PlatformType T::*>(&T::Type), PlatformTypeNames())
        .Field("MovingPlatform", static_cast<bool T::*>(&T::MovingPlatform))
        .LayerMaskField("ObstacleLayers", static_cast<uint32_t T::*>(&T::ObstacleLayers))
        .Field("Velocity", static_cast<Vec3 T::*>(&T::Velocity));
}

}  // namespace sq
