#pragma once
// Tweens: steps of a timed sequence that glide something from where it is to
// a goal along an easing curve, one value a frame, and resume the sequence
// when they arrive. A timeline reads top to bottom:
//
//   Sequence Panel::Open() {
//       co_await ScaleTo(GetTransform(), {1, 1, 1}, 0.3, EaseType::BackOut);
//       co_await Wait(0.1);                                   // an interval
//       ShowButtons();                                        // a callback
//       co_await Tween(0.5, EaseType::QuadOut, [this](float k) { _glow = k; });
//   }
//
// The start value is applied when the step begins, the goal exactly on the
// frame it is reached. Time is scaled game time unless TweenTime::Unscaled
// (menus that animate while the game is paused). Sequences::KillTweens stops
// every running tween at once.
//
// A tween holds a reference to what it moves: only tween the owner's own
// object (and objects that live as long as it), as for any sequence.
#include <type_traits>
#include <utility>

#include "platform/Easing.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Path.h"
#include "platform/Sequence.h"

namespace sq {

enum class TweenTime { Scaled, Unscaled };

// The clock of one tween: elapsed time against its length, eased.
class TweenClock {
public:
    TweenClock(double seconds, EaseType ease, TweenTime time);
    // Eased progress after a frame of the given seconds.
    float Advance(double deltaTime, double unscaledDeltaTime);
    float Progress() const;  // eased, 0 at the start
    bool Done() const { return elapsed_ >= seconds_; }

private:
    double seconds_;
    double elapsed_ = 0;
    EaseType ease_;
    TweenTime time_;
};

template <class Apply>
class TweenStep {
public:
    TweenStep(double seconds, EaseType ease, TweenTime time, Apply apply)
        : clock_(seconds, ease, time), apply_(std::move(apply)) {}

    bool await_ready() {
        if (!clock_.Done()) return false;
        apply_(1.0f);
        return true;
    }
    void await_suspend(Sequence::Handle awaiting) {
        apply_(clock_.Progress());
        WaitOnSteps(awaiting, {&Step, this}, true);
    }
    void await_resume() noexcept {}

private:
    static bool Step(void* self, double deltaTime, double unscaledDeltaTime) {
        auto& step = *static_cast<TweenStep*>(self);
        step.apply_(step.clock_.Advance(deltaTime, unscaledDeltaTime));
        return step.clock_.Done();
    }
    TweenClock clock_;
    Apply apply_;
};

// `apply` gets the eased progress, 0 at the start and exactly 1 at the end
// (Back and Elastic curves overshoot in between).
template <class Apply>
TweenStep<std::decay_t<Apply>> Tween(double seconds, EaseType ease, Apply&& apply, TweenTime time = TweenTime::Scaled) {
    return {seconds, ease, time, std::forward<Apply>(apply)};
}

// `apply` gets the value between `from` and `to` (float, Vec2, Vec3, Color).
template <class T, class Apply>
auto TweenValue(T from, T to, double seconds, EaseType ease, Apply&& apply, TweenTime time = TweenTime::Scaled) {
    return Tween(
        seconds, ease,
        [from, to, apply = std::forward<Apply>(apply)](float k) mutable {
            // The goal itself at the end: a + (b - a) * 1 can miss b by a rounding.
            if (k == 1) apply(to);
            else if constexpr (std::is_same_v<T, float>) apply(Lerp(from, to, k));
            else apply(T::Lerp(from, to, k));
        },
        time);
}

// Local position, scale and rotation (degrees, taken literally: 0 to 720 is
// two turns), from where they are when the step begins.
inline auto MoveTo(Transform& transform, Vec3 to, double seconds, EaseType ease, TweenTime time = TweenTime::Scaled) {
    return TweenValue(transform.LocalPosition(), to, seconds, ease,
                      [&transform](Vec3 p) { transform.SetLocalPosition(p); }, time);
}
inline auto ScaleTo(Transform& transform, Vec3 to, double seconds, EaseType ease, TweenTime time = TweenTime::Scaled) {
    return TweenValue(transform.LocalScale(), to, seconds, ease,
                      [&transform](Vec3 s) { transform.SetLocalScale(s); }, time);
}
inline auto RotateTo(Transform& transform, float degrees, double seconds, EaseType ease,
                     TweenTime time = TweenTime::Scaled) {
    return TweenValue(transform.LocalRotation(), degrees, seconds, ease,
                      [&transform](float r) { transform.SetLocalRotation(r); }, time);
}
// Along a path at even speed (the ease shapes the speed, not the route);
// the path must outlive the step (a local of the sequence does).
inline auto MoveAlong(Transform& transform, const Path& path, double seconds, EaseType ease,
                      TweenTime time = TweenTime::Scaled) {
    return Tween(seconds, ease, [&transform, &path](float k) { transform.SetLocalPosition(path.At(k)); }, time);
}
// A colour field (a renderer's tint, a material colour copy).
inline auto ColorTo(Color& color, Color to, double seconds, EaseType ease, TweenTime time = TweenTime::Scaled) {
    return TweenValue(color, to, seconds, ease, [&color](Color c) { color = c; }, time);
}
inline auto FadeTo(Color& color, float alpha, double seconds, EaseType ease, TweenTime time = TweenTime::Scaled) {
    return ColorTo(color, color.WithAlpha(alpha), seconds, ease, time);
}

}  // namespace sq
