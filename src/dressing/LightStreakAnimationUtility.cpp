/*
 * Runs a streak through a repeating cycle of pause, sweep out, jump far left and sweep back in to
 * the start. _isAnimating separates pause from movement and _animatingBack tells the two sweeps
 * apart; both sweeps move right. MovementSpeed has to be positive for them to finish.
 */
#include "dressing/LightStreakAnimationUtility.h"

#include "platform/Registry.h"

namespace sq {

namespace {
constexpr float kArrived = 3;     // units from a goal that count as there
constexpr float kJumpBack = 1000; // units left of the start the streak comes in from
}  // namespace

void LightStreakAnimationUtility::OnCreate() { GetObject().SetCosmetic(true); }

void LightStreakAnimationUtility::OnFirstFrame() {
    _startPosition = GetTransform().Position();
    // The cycle opens with a pause, not a sweep.
    _curTime = PauseTime;
}

void LightStreakAnimationUtility::OnFrame() {
    if (!_isAnimating) {
        _curTime -= DeltaTime();
        if (_curTime > 0) return;
        _isAnimating = true;
        _animatingBack = false;
    }
    Transform& t = GetTransform();
    t.Translate({MovementSpeed, 0, 0});
    const Vec3 p = t.Position();
    if (!_animatingBack) {
        const Vec3 end = _startPosition + AnimationDistance;
        // The second test catches steps that leap over the 3 unit zone: at 12 a frame toward 400,
        // the streak is at 396, still 4 short, and then at 408.
        if (Vec3::Distance(p, end) < kArrived || p.x > end.x) {
            t.SetPosition({_startPosition.x - kJumpBack, _startPosition.y, _startPosition.z});
            _animatingBack = true;
        }
    } else if (Vec3::Distance(p, _startPosition) < kArrived || p.x > _startPosition.x) {
        // Setting the exact start drops the overshoot, which would otherwise shift every later
        // cycle.
        t.SetPosition(_startPosition);
        _isAnimating = false;
        _curTime = PauseTime;
    }
}

namespace {
const bool kStreakRegistration = [] {
    ComponentType<LightStreakAnimationUtility>("LightStreakAnimationUtility")
        .Field("AnimationDistance", &LightStreakAnimationUtility::AnimationDistance)
        .Field("MovementSpeed", &LightStreakAnimationUtility::MovementSpeed)
        .Field("PauseTime", &LightStreakAnimationUtility::PauseTime);
    return true;
}();
}  // namespace

}  // namespace sq
