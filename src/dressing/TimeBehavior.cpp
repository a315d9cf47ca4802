/*
 * Sets the engine's time scale at once, holds it for a while, then brings it back to 1. There is
 * one set of state, so a new call replaces an effect still running.
 */
#include "dressing/TimeBehavior.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Registry.h"

namespace sq {

namespace {
constexpr float kBackToNormal = 0.999f;  // a time scale this close to 1 is 1
}  // namespace

void TimeBehavior::PauseGame(float pauseTime, float timeScale) { AffectTime(pauseTime, 0, timeScale); }

void TimeBehavior::AffectTime(float maintainTime, float returnSpeed, float newTimeScale) {
    _pauseTime = maintainTime;
    _returnSpeed = returnSpeed;
    active_ = true;
    GetEngine().GetTime().timeScale = newTimeScale;
}

void TimeBehavior::OnFrame() {
    if (paused || !active_) return;
    Time& time = GetEngine().GetTime();
    if (_pauseTime > 0) {
        // Counted in unscaled time: at a time scale of 0 the scaled delta is 0 and the stop would
        // never end.
        _pauseTime -= time.unscaledDeltaTime;
        return;
    }
    if (_returnSpeed <= 0) {
        time.timeScale = 1;
    } else {
        // The cap prevents overshooting 1. From 0.5, speed 5 and a delta of 0.02 give 0.55.
        time.timeScale += (1 - time.timeScale) * std::min(1.0f, _returnSpeed * time.unscaledDeltaTime);
        if (time.timeScale < kBackToNormal) return;
        time.timeScale = 1;
    }
    active_ = false;
}

namespace {
const bool kTimeRegistration = [] {
    ComponentType<TimeBehavior>("TimeBehavior");
    return true;
}();
}  // namespace

}  // namespace sq
