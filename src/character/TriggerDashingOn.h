#pragma once
// An area that switches the blob's dash on (or off) as it enters and back as
// it leaves, when ToggleOnExit is set; without it the area does nothing.
#include "platform/Object.h"

namespace sq {

class TriggerDashingOn : public Component {
public:
    // ---- designer fields ----
    bool DashingON = true;  // what entering sets; leaving sets the opposite
    bool ToggleOnExit = false;

    // ---- engine calls ----
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;

private:
    void Set(Collider& other, bool value);
};

}  // namespace sq
