#pragma once
// A deadly zone: the blob entering it crystallises and goes back to its checkpoint.
#include <cstdint>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class ResetPositionField : public Component {
public:
    // ---- designer fields ----
    Color PlayerCrystalizeColor{0.7f, 0.9f, 1, 1};
    bool DisableSprites = true;
    bool RaycastCheck = false;  // diagnostic only
    uint32_t layer = 0;

    // ---- engine calls ----
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sq
