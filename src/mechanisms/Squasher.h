#pragma once
// A block that shakes in place, slams along one direction, accelerating,
// presses against what it struck, pulls back to where it started and begins
// again. A blob caught between it and hard terrain is squashed (flat when
// pressed from above or below, tall from the sides); a blob riding it as it
// rises back is launched. Drawn as the unit quad; goes back to its start
// with the puzzle.
#include <cstdint>

#include "core/IResetable.h"
#include "core/LabelledStateMachine.h"
#include "mechanisms/Platform.h"
#include "platform/Math.h"

namespace sq {

class IPassenger;

class Squasher : public Platform, public IResetable {
public:
    enum class SquasherState : int32_t { VIBRATE = 0, SLAM = 1, PULL_BACK = 2, IDLE = 3 };

    // ---- designer fields ----
    Vec2 ShakeMagnitude{};         // units: full width and height of the shaking box around the start
    float ShakeSpeed = 0;          // units/s
    float VibrateDuration = 0;     // seconds of shaking before each slam
    Vec3 SlamVelocity{};           // units/s at the start of a slam; its direction is the slam's
    float Acceleration = 0;        // units/s², slam and pull-back
    float PullBackStartSpeed = 0;  // kept for levels; the pull-back starts from rest
    float SlamPauseTime = 0;       // seconds pressed against what it struck
    float LaunchSpeed = 0;         // units/s upward for a launched blob

    // A launch lifts the blob this far clear of the block first.
    static constexpr float kLaunchLift = 40;  // units
    // Pressing during the pause reaches this far along the slam.
    static constexpr float kPressReach = 100;  // units
    // How far below a struck blob its ground is looked for.
    static constexpr float kGroundProbe = 5;  // units
    // Back within this of the start on a moving axis ends the pull-back.
    static constexpr float kHomeTolerance = 1;  // units

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    void Reset() override;
    void LaunchPlayer(IPassenger& passenger);
    SquasherState CurrentState() const { return _stateMachine.CurrentState; }

private:
    void StartVibrate();
    void VibrateUpdate();
    void StartSlam();
    void SlamUpdate();
    void StartPullBack();
    void PullBackUpdate();
    void StopPullBack();
    void StartIdle();
    // The blob within two skins above the block, if any.
    IPassenger* RiderAbove();
    bool IsHard(const RayHit& hit) const;

    LabelledStateMachine<SquasherState> _stateMachine;
    Vec3 _orgPosition{};
    bool _launchedPlayer = false;
    // Shaking.
    float _timer = 0;
    Vec2 _shakeSign{1, 1};
    float _moveFactor = 1;
    uint32_t _platformMask = 0;
    uint32_t _toolMask = 0;
};

}  // namespace sq
