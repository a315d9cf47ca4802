#pragma once
// A decoration that bobs on both axes, optionally turning with its sideways swing.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class BobWaveMotion_Utility : public Component {
public:
    Vec2 XBobRange{-6, 6}, YBobRange{-4, 4};  // units
    float XDuration = 3, YDuration = 2;        // seconds
    bool MapToBob = false;                     // turn with the x swing
    Vec2 RotationRange{-8, 8};                 // degrees at either end of the x swing

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Vec3 _startPosition{};
    float _XOffset = 0;
};

}  // namespace sq
