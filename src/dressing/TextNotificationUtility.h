#pragma once
// A notification text ("+1") that rises, pulses its size and goes after 8 s.
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class TextNotificationUtility : public Component {
public:
    float UpSpeed = 1.5f;        // units per frame
    Vec2 ScaleRange{0, 0.15f};   // added to the start scale
    float ScaleDuraction = 0.6f; // seconds

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Sequence GoLater();
    Vec3 _startScale{1, 1, 1};
};

}  // namespace sq
