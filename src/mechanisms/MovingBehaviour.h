#pragma once
// Moves a level object back and forth along a path of waypoints, for ever,
// eased in and out at each end; a platform on the object carries or pushes
// the blob as it goes. It can run back when another platform lies ahead and
// is held still while the scene's movement is paused.
#include <cstdint>
#include <vector>

#include "core/IResetable.h"
#include "platform/Easing.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Path.h"
#include "platform/Physics.h"
#include "platform/Sequence.h"

namespace sq {

class MovementPause;
class Platform;

class MovingBehaviour : public Component, public IResetable {
public:
    // ---- designer fields ----
    std::vector<Vec3> LocalWaypoints;  // path points relative to the start position
    float Speed = 4;                   // path: a pass along the whole path takes Speed / 2 seconds; stepping: units/s
    EaseType PathEase = EaseType::QuadInOut;
    float WaitTime = 0;                     // seconds before the movement starts; pause at each waypoint when stepping
    bool StartTriggerred = false;           // waits for TriggerStart (or a MovingBehaviourTrigger)
    bool AffectedByPlatforms = false;       // runs back when a platform lies ahead
    uint32_t PlatformLayerMask = 0;         // layers searched for platforms ahead (a list of names)
    Vec3 DirectionBetweenWaypoints{};       // sets the first horizontal sense of motion
    bool Cyclic = false;                    // stepping: loop (true) or ping-pong (false)
    EaseType MoveTween = EaseType::Linear;  // stepping: easing between two waypoints
    bool DebugMovement = false;             // logs the sense of motion every frame

    // Computed at the start.
    std::vector<Vec3> GlobalWaypoints;
    Vec3 OriginalPosition{};

    // How far ahead a platform makes it run back, and how long before it looks again.
    static constexpr float kPlatformAheadDistance = 40;  // units
    static constexpr float kRecheckDelay = 0.5f;         // seconds
    static constexpr float kRunBackTimeScale = 0.5f;

    // ---- engine calls ----
    void OnFirstFrame() override;
    void OnAfterFrame() override;
    void OnDestroy() override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    void TriggerStart();
    void StartMovement();
    void StopMovement();
    void PauseMovement(bool paused);
    // Waypoint stepping: this frame's displacement (an alternative to the path).
    Vec3 CalculatePlatformMovement();
    // Back to the start of the path, waiting as at level start.
    void Reset() override;

    bool HasStartedMoving() const { return _hasStartedMoving; }
    bool IsMoving() const;
    bool IsPaused() const { return _paused; }
    bool IsRunningBack() const { return _backwards; }
    int Direction() const { return _direction; }
    // The eased progress of the current pass, 0 at its start (for tests and the dump).
    float PassProgress() const;

private:
    // One pass along the path (forward or back), as a tween step that can
    // be paused and played backwards at another speed.
    struct PathPass {
        MovingBehaviour& owner;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Sequence::Handle awaiting);
        void await_resume() noexcept {}
        static bool Step(void* self, double deltaTime, double unscaledDeltaTime);
    };

    Sequence StartRoutine();
    Sequence PathLoop();
    Sequence RecheckAfter(float seconds);
    void PlaceAlongPath();
    void MoveTo(Vec3 target);
    void PlatformAheadCheck();
    Vec2 LookoutPoint() const;
    float PassDuration() const;

    Platform* _platform = nullptr;
    Weak<MovementPause> _pause;
    uint64_t _pauseToken = 0;
    Path _path;
    SequenceHandle _currentTweener;
    int _direction = 0;
    bool _hasStartedMoving = false;
    bool _canCheckAgain = true;
    bool _paused = false;
    bool _forward = true;     // this pass runs from the first waypoint to the last
    bool _backwards = false;  // running the current pass back (a platform was ahead)
    float _timeScale = 1;
    double _passTime = 0;  // seconds into the current pass
    Vec3 _previousPosition{};
    Vec3 _lastStep{};  // the last frame's displacement
    float _lastStepTime = 0;
    // Waypoint stepping.
    int _fromWaypointIndex = 0;
    float _percentBetweenWaypoints = 0;
    double _nextMoveTime = 0;
};

}  // namespace sq
