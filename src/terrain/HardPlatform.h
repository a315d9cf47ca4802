#pragma once
// A plain solid rectangle: the unit quad (its scale is its size) with a
// matching four-point collider.
#include "mechanisms/Platform.h"
#include "platform/Object.h"

namespace sq {

class HardPlatform : public Platform {
public:
    // ---- designer fields ----
    Weak<Object> HardPlatformHolder;
    bool MakePlatformHolder = false;

    // ---- engine calls ----
    // The quad and the collider are made when the platform is created, so
    // that soft platforms probing for neighbours on their first frame find it.
    void OnCreate() override;
    void OnFirstFrame() override;

    // ---- operations ----
    void MakePlatformHolderWithBorders() {}
};

}  // namespace sq
