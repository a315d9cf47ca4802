/*
 * Drives a block by letting the current state choose Velocity, which OnFrame then applies through
 * MoveWithVelocity. The cycle runs from VIBRATE to SLAM to PULL_BACK and back to VIBRATE, each
 * change being made from the update of the state that ends. Contacts are looked for before the
 * step is taken, so SlamUpdate can stop at an obstacle or squash a blob in the same frame.
 * _orgPosition is the fixed point that shaking, slamming and returning all measure from. _timer
 * serves both the shaking and the pause after a slam, so each of those states zeroes it on entry.
 */
#include "mechanisms/Squasher.h"

#include <cmath>

#include "core/IPassenger.h"
#include "mechanisms/PlatformFields.h"
#include "platform/Collider.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {

namespace {

// -1, 0 or +1.
float Signum(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

const char* StateName(Squasher::SquasherState s) {
    switch (s) {
        case Squasher::SquasherState::VIBRATE:
            return "VIBRATE";
        case Squasher::SquasherState::SLAM:
            return "SLAM";
        case Squasher::SquasherState::PULL_BACK:
            return "PULL_BACK";
        case Squasher::SquasherState::IDLE:
            return "IDLE";
    }
    // Reached only by a value outside the enum.
    return "?";
}

}  // namespace

void Squasher::OnCreate() {
    Platform::OnCreate();
    Type = PlatformType::HARD;
    // The frame update applies the squasher's velocity.
    MovingPlatform = true;
    MakeUnitQuad();
    _platformMask = Layers::Mask({"Platform"});
    _toolMask = Layers::Mask({"Tool"});
    using S = SquasherState;
    // PULL_BACK alone has something to undo on leaving, the launch latch. IDLE has no update, so
    // the zero velocity set on entry stays.
    _stateMachine.AddState(
        S::VIBRATE, [this] { StartVibrate(); }, [this] { VibrateUpdate(); }, nullptr);
    _stateMachine.AddState(
        S::SLAM, [this] { StartSlam(); }, [this] { SlamUpdate(); }, nullptr);
    _stateMachine.AddState(
        S::PULL_BACK, [this] { StartPullBack(); }, [this] { PullBackUpdate(); }, [this] { StopPullBack(); });
    _stateMachine.AddState(
        S::IDLE, [this] { StartIdle(); }, nullptr, nullptr);
}

void Squasher::OnFirstFrame() {
    Platform::OnFirstFrame();
    // Must be stored before the first VibrateUpdate, which compares the position with it.
    _orgPosition = GetTransform().Position();
    _stateMachine.ChangeState(SquasherState::VIBRATE);
}

void Squasher::OnFrame() {
    // The timers advance inside the state updates, so a pause holds the cycle as well as the
    // motion.
    if (MovementPaused()) return;
    _stateMachine.Update();
    MoveWithVelocity();
}

void Squasher::Reset() {
    GetTransform().SetPosition(_orgPosition);
    _stateMachine.ChangeState(SquasherState::VIBRATE);
}

// ---- shaking ----

void Squasher::StartVibrate() {
    // A full move factor frees a block that was wedged during the last shaking. Velocity is zero
    // for the first update, which therefore probes no distance and only then picks a speed.
    _timer = 0;
    _shakeSign = {1, 1};
    _moveFactor = 1;
    Velocity = {};
}

void Squasher::VibrateUpdate() {
    // Tested before the timer grows, so a duration of 0 slams on the first update.
    if (_timer >= VibrateDuration) {
        _stateMachine.ChangeState(SquasherState::SLAM);
        return;
    }
    const float dt = DeltaTime();
    const Vec3 p = GetTransform().Position();
    const Vec2 half = ShakeMagnitude * 0.5f;
    // An axis turns only while it is heading outward. With a width of 6 it turns once x passes the
    // start by 3; still outside on the next frame, it is already heading inward and does not turn
    // again.
    if ((_shakeSign.x < 0 && p.x < _orgPosition.x - half.x) || (_shakeSign.x > 0 && p.x > _orgPosition.x + half.x))
        _shakeSign.x = -_shakeSign.x;
    if ((_shakeSign.y < 0 && p.y < _orgPosition.y - half.y) || (_shakeSign.y > 0 && p.y > _orgPosition.y + half.y))
        _shakeSign.y = -_shakeSign.y;

    // Bounces off what it shakes against; wedged both ways, it stops
    // shaking until the next slam.
    const Vec3 m = Velocity * (_moveFactor * dt);
    // The probe uses the velocity set by the previous update. The directional tests below run only
    // if this wider look finds something.
    const bool near = AnythingAlong(m, ObstacleLayers, true);
    if (near && _raycastStuff.HorizontalCollisionDetection(m, ObstacleLayers)) {
        _shakeSign.x = -_shakeSign.x;
        if (_raycastStuff.HorizontalCollisionDetection(m * -1.0f, ObstacleLayers)) _moveFactor = 0;
    }
    if (near && _raycastStuff.VerticalCollisionDetection(m, ObstacleLayers)) {
        _shakeSign.y = -_shakeSign.y;
        if (_raycastStuff.VerticalCollisionDetection(m * -1.0f, ObstacleLayers)) _moveFactor = 0;
    }
    // The speed is split in proportion to the box: a magnitude of {3, 4} at speed 10 gives {6, 8},
    // so both axes cross their box in the same time.
    const Vec2 v = ShakeMagnitude.Normalized() * (ShakeSpeed * _moveFactor);
    Velocity = {v.x * _shakeSign.x, v.y * _shakeSign.y, 0};
    _timer += dt;
}

// ---- the slam ----

void Squasher::StartSlam() {
    // Every slam starts from the exact start position, which removes the offset left by shaking or
    // by a return that ended within the tolerance.
    Velocity = SlamVelocity;
    GetTransform().SetPosition(_orgPosition);
}

// Tests this frame's step one axis at a time, vertical first. If no branch ends the slam, Velocity
// is left as it is and OnFrame carries the block on.
void Squasher::SlamUpdate() {
    const float dt = DeltaTime();
    const Vec3 dir = SlamVelocity.Normalized();
    // Speed grows before the step is measured: from -300 with an acceleration of 600 and a frame
    // of 0.02 s, the velocity is -312 and the step -6.24.
    Velocity += dir * (Acceleration * dt);
    _raycastStuff.CalculateRaySpacing();
    const Vec3 step = Velocity * dt;
    // Each sign is used only where its own component of the step is not zero.
    const float sx = Sign(step.x), sy = Sign(step.y);
    const float skin = _raycastStuff.SkinWidth;

    const bool near = AnythingAlong(step, ObstacleLayers | _playerMask);
    if (near && step.y != 0) {
        const RayHit obstacle = _raycastStuff.VerticalCollisionDetection(Vec3{0, step.y, 0}, ObstacleLayers);
        const RayHit blob = _raycastStuff.VerticalCollisionDetection(Vec3{0, step.y, 0}, _playerMask);
        IPassenger* passenger = blob ? IPassenger::Of(blob.collider) : nullptr;
        // What lies behind the blob is the blob's business.
        if (obstacle && !(passenger && blob.distance < obstacle.distance)) {
            if (sy > 0)
                if (IPassenger* rider = RiderAbove()) LaunchPlayer(*rider);
            // The block takes the step toward the obstacle only if no blob was met in it;
            // otherwise it stays where it is.
            if (!passenger) MovePlatform({0, step.y, 0}, ObstacleLayers, true);
            _stateMachine.ChangeState(SquasherState::PULL_BACK);
            return;
        }
        if (passenger) {
            const RayHit ground = passenger->CheckVertical({0, -kGroundProbe, 0}, _platformMask);
            // A blob standing on something ends a downward slam, but is squashed only if that
            // ground is a hard platform. A blob in the air does not end it.
            if (sy < 0 && passenger->IsGrounded()) {
                if (IsHard(ground)) passenger->Squash(SquashType::Vertical, -1);
                _stateMachine.ChangeState(SquasherState::PULL_BACK);
                return;
            }
            // The part of the step left once the block touches the blob. For a step of 8, a hit at
            // 5 and a skin of 2, the gap is 3 and r is 5; downward the same numbers give -5.
            const float r = step.y - sy * (blob.distance - skin);
            const RayHit ceiling = passenger->CheckVertical({0, r, 0}, _platformMask);
            if (sy > 0 && ceiling) {
                // Any platform found within r above the blob ends the rise and the blob is moved
                // by r, but only a hard one squashes and freezes it.
                if (IsHard(ceiling)) {
                    passenger->Squash(SquashType::Vertical, -1);
                    passenger->Freeze();
                }
                passenger->Move({0, r, 0});
                _stateMachine.ChangeState(SquasherState::PULL_BACK);
                return;
            }
        }
    }

    if (near && step.x != 0) {
        const RayHit obstacle = _raycastStuff.HorizontalCollisionDetection(Vec3{step.x, 0, 0}, ObstacleLayers);
        const RayHit blob = _raycastStuff.HorizontalCollisionDetection(Vec3{step.x, 0, 0}, _playerMask);
        IPassenger* passenger = blob ? IPassenger::Of(blob.collider) : nullptr;
        if (obstacle && !(passenger && blob.distance < obstacle.distance)) {
            MovePlatformWithPassengers({step.x, 0, 0}, ObstacleLayers);
            _stateMachine.ChangeState(SquasherState::PULL_BACK);
            return;
        }
        if (passenger) {
            // A sideways hit freezes the blob even with no wall behind it; the slam ends here only
            // if a wall lies within the rest of the step.
            passenger->Freeze();
            const float r = step.x - sx * (blob.distance - skin);
            const RayHit wall = passenger->CheckHorizontal({r, 0, 0}, _platformMask);
            if (wall) {
                if (IsHard(wall)) passenger->Squash(SquashType::Horizontal, 0);
                passenger->Move({r, 0, 0});
                _stateMachine.ChangeState(SquasherState::PULL_BACK);
            }
        }
    }
}

// ---- pressing and pulling back ----

void Squasher::StartPullBack() {
    _timer = 0;
    Velocity = {};
}

void Squasher::PullBackUpdate() {
    const float dt = DeltaTime();
    const Vec3 dir = SlamVelocity.Normalized();
    if (_timer < SlamPauseTime) {
        // Stays pressed against the blob it struck, unless a tool is in the way.
        const Vec3 reach = dir * kPressReach;
        auto probe = [&](uint32_t mask) {
            RayHit hit;
            if (Signum(SlamVelocity.y) != 0) hit = _raycastStuff.VerticalCollisionDetection(reach, mask);
            if (Signum(SlamVelocity.x) != 0) hit = _raycastStuff.HorizontalCollisionDetection(reach, mask);
            return hit;
        };
        // A blob launched during this slam is not followed. The wide look comes first, so the two
        // probes are spared when no blob is near.
        if (!_launchedPlayer && AnythingAlong(reach, _playerMask) && !probe(_toolMask) && probe(_playerMask))
            MovePlatform(reach, _playerMask, false);
        _timer += dt;
        return;
    }
    // Acceleration against the slam builds the return speed up from zero, so the sign of Velocity
    // now tells which way home lies.
    Velocity -= dir * (Acceleration * dt);
    const Vec3 p = GetTransform().Position();
    if (Velocity.y != 0) {
        const bool down = Velocity.y < 0;
        if (down && p.y < _orgPosition.y + kHomeTolerance) {
            _stateMachine.ChangeState(SquasherState::VIBRATE);
            return;
        }
        // After a downward slam from y = 200 the return ends once y passes 199. The rider is
        // launched before the state changes, because StopPullBack then clears the latch for the
        // next slam.
        if (!down && p.y > _orgPosition.y - kHomeTolerance) {
            if (IPassenger* rider = RiderAbove()) LaunchPlayer(*rider);
            _stateMachine.ChangeState(SquasherState::VIBRATE);
            return;
        }
    }
    if (Velocity.x != 0) {
        const bool left = Velocity.x < 0;
        if ((left && p.x < _orgPosition.x + kHomeTolerance) || (!left && p.x > _orgPosition.x - kHomeTolerance))
            _stateMachine.ChangeState(SquasherState::VIBRATE);
    }
}

void Squasher::StopPullBack() { _launchedPlayer = false; }

void Squasher::StartIdle() { Velocity = {}; }

// Null if nothing is above or if what was hit is no passenger, so callers must test the result.
IPassenger* Squasher::RiderAbove() {
    if (!AnythingAlong({0, _raycastStuff.SkinWidth, 0}, _playerMask)) return nullptr;
    const RayHit hit = _raycastStuff.VerticalCollisionDetection(Vec3{0, _raycastStuff.SkinWidth, 0}, _playerMask);
    return hit ? IPassenger::Of(hit.collider) : nullptr;
}

void Squasher::LaunchPlayer(IPassenger& passenger) {
    // The latch allows one launch from the slam until the pull-back ends, however often this is
    // called.
    if (_launchedPlayer) return;
    passenger.Launch(kLaunchLift, LaunchSpeed);
    _launchedPlayer = true;
}

bool Squasher::IsHard(const RayHit& hit) const {
    // No hit, or a collider without a platform, counts as not hard.
    const Platform* platform = hit ? Platform::Of(hit.collider) : nullptr;
    return platform && platform->Type == PlatformType::HARD;
}

void Squasher::DumpState(StateDump& root) const {
    StateDump entry = root.Append("mechanisms");
    entry.Set("name", GetObject().Name());
    entry.Set("kind", "Squasher");
    entry.Set("position", GetTransform().Position());
    entry.Set("velocity", Velocity);
    entry.Set("state", StateName(_stateMachine.CurrentState));
}

// The initializer runs for its side effect, registering the component and its fields; the bool
// only gives it something to initialize.
static const bool kSquasherRegistration = [] {
    ComponentType<Squasher> type("Squasher");
    PlatformFields(type)
        .Field("ShakeMagnitude", &Squasher::ShakeMagnitude)
        .Field("ShakeSpeed", &Squasher::ShakeSpeed)
        .Field("VibrateDuration", &Squasher::VibrateDuration)
        .Field("SlamVelocity", &Squasher::SlamVelocity)
        .Field("Acceleration", &Squasher::Acceleration)
        .Field("PullBackStartSpeed", &Squasher::PullBackStartSpeed)
        .Field("SlamPauseTime", &Squasher::SlamPauseTime)
        .Field("LaunchSpeed", &Squasher::LaunchSpeed);
    return true;
}();

}  // namespace sq
