#pragma once
// A streak of light that sweeps across to the right, jumps back and
// sweeps in again to its start, then waits and does it again.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class LightStreakAnimationUtility : public Component {
public:
    Vec3 AnimationDistance{400, 0, 0};  // units from the start to the sweep's end
    float MovementSpeed = 12;           // units per frame
    float PauseTime = 2;                // seconds between sweeps

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    bool Animating() const { return _isAnimating; }

private:
    Vec3 _startPosition{};
    float _curTime = 0;
    bool _isAnimating = false;
    bool _animatingBack = false;
};

}  // namespace sq
