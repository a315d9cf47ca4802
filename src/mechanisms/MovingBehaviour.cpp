/*
 * Drives an object along its waypoints with sequences. StartRoutine waits and calls StartMovement,
 * whose PathLoop awaits one PathPass per crossing; each Step advances _passTime, and
 * PlaceAlongPath turns that time into a position for MoveTo. After the frame, PlatformAheadCheck
 * may set _backwards and _timeScale, which the next Step obeys. CalculatePlatformMovement is a
 * separate way to move: it keeps its own index and progress, shares GlobalWaypoints and leaves
 * applying the result to its caller.
 */
#include "mechanisms/MovingBehaviour.h"

#include <algorithm>
#include <cmath>

#include "mechanisms/MovementPause.h"
#include "mechanisms/Platform.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {

namespace {

// The sense of motion along x of a direction: ±1 only for a purely
// horizontal one (the x of its unit vector truncated toward zero).
int HorizontalSense(Vec3 direction) {
    const float length = direction.Length();
    if (length == 0) return 0;
    // The cast drops the fraction: {3, 4, 0} gives 0.6 and so 0, while {-5, 0, 0} gives -1.
    return static_cast<int>(direction.x / length);
}

// Holds when one object is the other or an ancestor of it. Two children of one parent do not
// count, since neither chain of parents passes through the other.
bool SameTree(const Object& a, const Object& b) {
    for (const Object* o = &a; o; o = o->Parent())
        if (o == &b) return true;
    for (const Object* o = &b; o; o = o->Parent())
        if (o == &a) return true;
    return false;
}

}  // namespace

void MovingBehaviour::OnFirstFrame() {
    _platform = GetComponent<Platform>();
    OriginalPosition = GetTransform().Position();
    GlobalWaypoints.resize(LocalWaypoints.size());
    // Waypoints are offsets from where the object stands now: {100, 0, 0} on an object at {50, 20,
    // 0} becomes {150, 20, 0}.
    for (size_t i = 0; i < LocalWaypoints.size(); ++i) GlobalWaypoints[i] = LocalWaypoints[i] + OriginalPosition;
    _path = Path(GlobalWaypoints);
    _previousPosition = OriginalPosition;
    if (MovementPause* pause = MovementPause::In(GetScene())) {
        _pause = pause;
        _pauseToken = pause->PauseAction.Subscribe([this](bool paused) { PauseMovement(paused); });
        // The event tells only of later writes, so a pause already in force has to be read here.
        _paused = pause->IsPauseMovement();
    }
    StartSequence(*this, StartRoutine(), "start");
}

void MovingBehaviour::OnDestroy() {
    // The handler captures this object and must not outlive it. The weak reference covers a switch
    // that was destroyed first.
    if (_pause && _pauseToken) _pause->PauseAction.Unsubscribe(_pauseToken);
    _pauseToken = 0;
}

Sequence MovingBehaviour::StartRoutine() {
    // Holds until the first PlatformAheadCheck, which measures the real motion instead.
    _direction = HorizontalSense(DirectionBetweenWaypoints);
    co_await Wait(WaitTime);
    // Looked at after the wait. When it is set, this routine ends without moving anything and
    // TriggerStart has to begin the movement.
    if (!StartTriggerred) {
        StartMovement();
        _hasStartedMoving = true;
    }
}

void MovingBehaviour::TriggerStart() {
    // Starts at once; WaitTime is not waited for here.
    StartMovement();
    _hasStartedMoving = true;
}

void MovingBehaviour::StartMovement() {
    // A new run begins with a fresh forward pass at normal speed, whatever an earlier run left in
    // these fields.
    _forward = true;
    _backwards = false;
    _timeScale = 1;
    _passTime = 0;
    _currentTweener = StartSequence(*this, PathLoop(), "path");
}

void MovingBehaviour::StopMovement() {
    // The object stays where it is, and _hasStartedMoving is left as it was.
    GetScene().GetEngine().GetSequences().Stop(_currentTweener);
    _currentTweener = {};
}

// Step tests the flag and leaves _passTime alone while it is set, so the movement goes on from the
// same spot. The wait in StartRoutine is not held by it.
void MovingBehaviour::PauseMovement(bool paused) { _paused = paused; }

// A paused path still counts as moving: its steps do nothing, but the sequence is not stopped.
bool MovingBehaviour::IsMoving() const { return GetScene().GetEngine().GetSequences().IsRunning(_currentTweener); }

void MovingBehaviour::Reset() {
    StopMovement();
    // Also ends a start wait or a recheck still pending; an old start wait would otherwise begin a
    // second path. Since the stopped recheck can no longer set _canCheckAgain, that is done by
    // hand below.
    StopSequences(*this);
    _hasStartedMoving = false;
    _canCheckAgain = true;
    MoveTo(OriginalPosition);
    _previousPosition = OriginalPosition;
    StartSequence(*this, StartRoutine(), "start");
}

// ---- the path ----

Sequence MovingBehaviour::PathLoop() {
    // Forward pass, backward pass, ... for as long as the movement runs.
    for (;;) {
        co_await PathPass{*this};
        // The next pass runs the other way from time 0, which is the very point where this one
        // ended.
        _forward = !_forward;
        _passTime = 0;
    }
}

// A larger Speed makes a slower pass: 4 gives 2 seconds, 8 gives 4.
float MovingBehaviour::PassDuration() const { return Speed * 0.5f; }

float MovingBehaviour::PassProgress() const {
    const float duration = PassDuration();
    // One second into a 2 second pass is t = 0.5 before easing. A pass without duration counts as
    // finished, which avoids dividing by zero.
    const float t = duration > 0 ? static_cast<float>(std::clamp(_passTime / duration, 0.0, 1.0)) : 1.0f;
    return Ease(PathEase, t);
}

void MovingBehaviour::PathPass::await_suspend(Sequence::Handle awaiting) {
    // Puts the object at the start of the pass before any time has gone by.
    owner.PlaceAlongPath();
    // The pass object lives in the suspended coroutine until the await ends, so its address stays
    // good for Step.
    WaitOnSteps(awaiting, {&Step, this}, true);
}

bool MovingBehaviour::PathPass::Step(void* self, double deltaTime, double /*unscaledDeltaTime*/) {
    MovingBehaviour& m = static_cast<PathPass*>(self)->owner;
    // False means not finished: the pass waits without losing its time.
    if (m._paused) return false;
    const double duration = m.PassDuration();
    // Running back at half speed, a 0.02 s step takes 0.01 s off the pass.
    m._passTime += deltaTime * m._timeScale * (m._backwards ? -1 : 1);
    if (m._backwards && m._passTime <= 0) {
        // Back where the pass began: on again at full speed.
        m._passTime = 0;
        m._backwards = false;
        m._timeScale = 1;
        m._direction = -m._direction;
    }
    const bool done = m._passTime >= duration;
    // Cut to the exact duration so that the pass ends on its last point; time left over is not
    // carried into the next pass.
    if (done) m._passTime = duration;
    m.PlaceAlongPath();
    return done;
}

void MovingBehaviour::PlaceAlongPath() {
    if (GlobalWaypoints.empty()) return;
    const float k = PassProgress();
    // A backward pass reads the same path from its far end: progress 0.25 is drawn at 0.75.
    MoveTo(_path.At(_forward ? k : 1 - k));
}

void MovingBehaviour::MoveTo(Vec3 target) {
    // The step is measured from the present position, so whatever a platform did not cover last
    // time is included in the next one.
    Vec3 d = target - GetTransform().Position();
    // The platform's answer replaces the wanted step, and that is what the dump's velocity is
    // worked out from.
    if (_platform) d = _platform->MovePlatformWithPassengers(d, _platform->ObstacleLayers);
    else GetTransform().Translate(d);
    _lastStep = d;
    _lastStepTime = GetScene().GetEngine().GetTime().deltaTime;
}

// ---- running back from a platform ahead ----

void MovingBehaviour::OnAfterFrame() {
    if (DebugMovement) Log::Info(GetObject().Name() + ": direction " + std::to_string(_direction));
    if (AffectedByPlatforms && _hasStartedMoving && _canCheckAgain) PlatformAheadCheck();
}

void MovingBehaviour::PlatformAheadCheck() {
    const Vec3 position = GetTransform().Position();
    // Covers all motion since the last check, which after a recheck delay is more than one
    // frame's.
    _direction = HorizontalSense(position - _previousPosition);
    Physics& physics = GetScene().GetEngine().GetPhysics();
    QueryFilter filter;
    filter.layerMask = PlatformLayerMask;
    filter.hitTriggers = false;
    // Several slots, because the object's own colliders can take up some of them before a platform
    // ahead is reached.
    RayHit hits[4];
    const int n =
        physics.Raycast(LookoutPoint(), {static_cast<float>(_direction), 0}, kPlatformAheadDistance, hits, filter);
    for (int i = 0; i < n; ++i) {
        // Its own collider (the ray starts on it) is not a platform ahead.
        if (SameTree(hits[i].collider->GetObject(), GetObject())) continue;
        if (!Platform::Of(hits[i].collider)) continue;
        // No further look until RecheckAfter lifts this, half a second later.
        _canCheckAgain = false;
        StartSequence(*this, RecheckAfter(kRecheckDelay), "recheck");
        // Only the flags change here; the next Step starts to unwind the pass. One that is 1 s old
        // needs 2 s to get back to its beginning.
        _backwards = true;
        _timeScale = kRunBackTimeScale;
        _direction = -_direction;
        break;
    }
    _previousPosition = position;
}

Vec2 MovingBehaviour::LookoutPoint() const {
    // Objects are placed by a corner: looking out from the pivot would see
    // nothing until the object was already inside what it meets, so a body
    // with a collider looks from the middle of its leading face.
    const Collider* collider = GetComponent<Collider>();
    if (!collider || _direction == 0) return GetTransform().Position().xy();
    const Bounds b = collider->WorldBounds();
    // A collider spanning x 100 to 160 and y 0 to 20 looks out from {160, 10} when moving right
    // and from {100, 10} when moving left.
    return {_direction > 0 ? b.max.x : b.min.x, b.Center().y};
}

Sequence MovingBehaviour::RecheckAfter(float seconds) {
    co_await Wait(seconds);
    _canCheckAgain = true;
}

// ---- waypoint stepping ----

Vec3 MovingBehaviour::CalculatePlatformMovement() {
    // Each call advances the progress by a frame's time, so it should be called once a frame. The
    // object itself is not moved here.
    const Time& time = GetScene().GetEngine().GetTime();
    const int count = static_cast<int>(GlobalWaypoints.size());
    if (count == 0 || time.time < _nextMoveTime) return {};
    // A cyclic path lets the index reach the count; the wrap brings it back to 0, and the last
    // waypoint leads to the first.
    _fromWaypointIndex %= count;
    const int to = (_fromWaypointIndex + 1) % count;
    const Vec3 from = GlobalWaypoints[static_cast<size_t>(_fromWaypointIndex)];
    const Vec3 next = GlobalWaypoints[static_cast<size_t>(to)];
    const float distance = Vec3::Distance(from, next);
    // Two equal waypoints in a row: already there.
    _percentBetweenWaypoints =
        distance > 0 ? std::clamp(_percentBetweenWaypoints + time.deltaTime * Speed / distance, 0.0f, 1.0f) : 1.0f;
    // Clamped again after easing, so a curve that overshoots cannot carry the object past a
    // waypoint.
    const float eased = std::clamp(Ease(MoveTween, _percentBetweenWaypoints), 0.0f, 1.0f);
    const Vec3 target = Vec3::Lerp(from, next, eased);
    if (_percentBetweenWaypoints >= 1) {
        _percentBetweenWaypoints = 0;
        ++_fromWaypointIndex;
        // Ping-pong reverses the list on arriving at the last waypoint. Of three points, index 2
        // is the end; after the reversal the same point is index 0, so the way back starts without
        // a jump.
        if (!Cyclic && _fromWaypointIndex >= count - 1) {
            _fromWaypointIndex = 0;
            std::reverse(GlobalWaypoints.begin(), GlobalWaypoints.end());
        }
        // Until then the calls return no movement, which makes the pause at the waypoint.
        _nextMoveTime = time.time + WaitTime;
    }
    return target - GetTransform().Position();
}

// ---- dump ----

void MovingBehaviour::DumpState(StateDump& root) const {
    StateDump entry = root.Append("mechanisms");
    entry.Set("name", GetObject().Name());
    entry.Set("kind", "MovingBehaviour");
    entry.Set("position", GetTransform().Position());
    // A step of zero duration gives zero velocity instead of a division by zero.
    entry.Set("velocity", _lastStepTime > 0 ? _lastStep / _lastStepTime : Vec3{});
    // The first match wins: a pause before the start still reads "waiting", and one while running
    // back reads "paused".
    const char* state = !_hasStartedMoving ? "waiting" : _paused ? "paused" : _backwards ? "reversed" : "moving";
    entry.Set("state", state);
    entry.Set("progress", PassProgress());
    entry.Set("forward", _forward);
}

// GlobalWaypoints and OriginalPosition are not registered, since OnFirstFrame works them out from
// LocalWaypoints and the object's position.
static const auto kMovingBehaviourRegistration =
    ComponentType<MovingBehaviour>("MovingBehaviour")
        .Field("LocalWaypoints", &MovingBehaviour::LocalWaypoints)
        .Field("Speed", &MovingBehaviour::Speed)
        .EnumField("PathEase", &MovingBehaviour::PathEase, EaseTypeNames())
        .Field("WaitTime", &MovingBehaviour::WaitTime)
        .Field("StartTriggerred", &MovingBehaviour::StartTriggerred)
        .Field("AffectedByPlatforms", &MovingBehaviour::AffectedByPlatforms)
        .LayerMaskField("PlatformLayerMask", &MovingBehaviour::PlatformLayerMask)
        .Field("DirectionBetweenWaypoints", &MovingBehaviour::DirectionBetweenWaypoints)
        .Field("Cyclic", &MovingBehaviour::Cyclic)
        .EnumField("MoveTween", &MovingBehaviour::MoveTween, EaseTypeNames())
        .Field("DebugMovement", &MovingBehaviour::DebugMovement);

}  // namespace sq
