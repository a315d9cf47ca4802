#pragma once
// Soft terrain that only takes impressions: the blob's presses sink in and
// spring back; dashes do not dent it.
#include "terrain/MalleablePlatform.h"

namespace sq {

class NonSquashPlatform : public MalleablePlatform {
public:
    // ---- engine calls ----
    void OnCreate() override;

    // ---- operations ----
    // Effect where a dash struck: the contact centre on the side facing the blob.
    void PlayDashIntoParticles(COLLISIONSIDE objSide, Vec3 midPoint);
};

}  // namespace sq
