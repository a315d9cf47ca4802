#pragma once
// The designer fields every kind of soft platform shares, registered on
// each kind (the loader looks fields up by the component's own name).
#include "platform/Registry.h"
#include "terrain/MalleablePlatform.h"
#include "terrain/SoftGridChecks.h"

namespace sq::terrain {

template <class T>
ComponentType<T>& SoftPlatformFields(ComponentType<T>& type) {
    return type.template Field<float>("ImpressForce", &T::ImpressForce)
        .template Field<float>("ImpressRadius", &T::ImpressRadius)
        .template Field<float>("Frequency", &T::Frequency)
        .template Field<float>("PercentageDecay", &T::PercentageDecay)
        .template Field<float>("TimeDecay", &T::TimeDecay)
        .template Field<bool>("ForceTopLeftCorner", &T::ForceTopLeftCorner)
        .template Field<bool>("ForceTopRightCorner", &T::ForceTopRightCorner)
        .template Field<bool>("ForceBottomRightCorner", &T::ForceBottomRightCorner)
        .template Field<bool>("ForceBottomLeftCorner", &T::ForceBottomLeftCorner)
        .template Field<Color>("PlatformColor", &T::PlatformColor)
        .template Field<std::string>("DashIntoImpactParticles", &T::DashIntoImpactParticles)
        .template PlacementCheck(
            [](const T& platform, Vec3 size) { return GridSizeProblem(size, platform.GridCellSizeFor(size)); });
}

}  // namespace sq::terrain
