#pragma once
// The designer fields every platform kind shares, for the registration of
// a kind derived from Platform (the level reader matches the exact class).
#include "mechanisms/Platform.h"
#include "platform/Registry.h"

namespace sq {

template <class T>
ComponentType<T>& PlatformFields(ComponentType<T>& type) {
    return type.EnumField("Type", &T::Type, PlatformTypeNames())
        .Field("MovingPlatform", &T::MovingPlatform)
        .LayerMaskField("ObstacleLayers", &T::ObstacleLayers)
        .Field("Velocity", &T::Velocity);
}

}  // namespace sq
