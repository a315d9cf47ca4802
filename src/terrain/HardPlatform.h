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
    void OnFirstFrame() override;

    // ---- operations ----
    void MakePlatformHolderWithBorders() {}
};

}  // namespace sq
