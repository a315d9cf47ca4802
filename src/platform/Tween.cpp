/*
 * Adds up a tween's elapsed time and turns it into eased progress, ignoring steps that are zero,
 * negative or not finite.
 */
#include "platform/Tween.h"

#include <cmath>

namespace sq {

TweenClock::TweenClock(double seconds, EaseType ease, TweenTime time)
    : seconds_(std::isfinite(seconds) && seconds > 0 ? seconds : 0), ease_(ease), time_(time) {}

float TweenClock::Advance(double deltaTime, double unscaledDeltaTime) {
    const double dt = time_ == TweenTime::Scaled ? deltaTime : unscaledDeltaTime;
    if (std::isfinite(dt) && dt > 0) elapsed_ += dt;
    return Progress();
}

float TweenClock::Progress() const {
    // Also keeps a zero length away from the division below, since 0 >= 0 counts as done.
    if (Done()) return 1;
    return Ease(ease_, static_cast<float>(elapsed_ / seconds_));
}

}  // namespace sq
