/*
 * Maps progress from 0 to 1 onto easing curves, lists the curves' names for the component fields,
 * and moves values towards a goal with a damped spring. Ease and the name list are stateless to
 * the caller, while SmoothDamp keeps its motion in the velocity the caller passes back on each
 * step.
 */
#include "platform/Easing.h"

#include <cmath>

namespace sq {
namespace {

// How far Back curves swing past their ends: the usual 10 % overshoot.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
// Elastic curves ring three times over their length.
constexpr float kElasticPeriod = 2 * kPi / 3;
// A factor inside the sine, not a duration. One ring takes 4.5 units of the sine's argument,
// against 3 in the one-sided forms, and each half of the curve spans 10 units.
constexpr float kElasticInOutPeriod = 2 * kPi / 4.5f;

float Pow(float base, int exponent) {
    float r = 1;
    for (int i = 0; i < exponent; ++i) r *= base;
    return r;
}
// The in, out and in-out forms of a power curve.
float PowerIn(float t, int n) { return Pow(t, n); }
// The in curve turned about the middle: it starts fast and settles at 1.
float PowerOut(float t, int n) { return 1 - Pow(1 - t, n); }
// The factor 2^(n-1) makes both halves meet at 0.5. For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125,
// and t = 0.75 gives 1 - 0.125 = 0.875.
float PowerInOut(float t, int n) {
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1 - Pow(2.0f, n - 1) * Pow(1 - t, n);
}

// Four pieces of the same parabola, each shifted to its own low point. The first climbs to 1 at t
// = 1 / 2.75, about 0.36; the next ones dip to 0.75, 0.9375 and 0.984375, so each dip is a quarter
// as deep as the one before. The pieces join at 1, so changing one constant alone would make the
// curve jump.
float BounceOut(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

// Input outside 0 to 1 is clamped, but the result may leave that range: the Back and Elastic
// curves go past their ends, so a caller must not use it as a bounded value.
float Ease(EaseType type, float t) {
    t = Clamp01(t);
    // The curves that only meet their ends in the limit are pinned there.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (type) {
        case EaseType::Linear: return t;
        case EaseType::QuadIn: return PowerIn(t, 2);
        case EaseType::QuadOut: return PowerOut(t, 2);
        case EaseType::QuadInOut: return PowerInOut(t, 2);
        case EaseType::CubicIn: return PowerIn(t, 3);
        case EaseType::CubicOut: return PowerOut(t, 3);
        case EaseType::CubicInOut: return PowerInOut(t, 3);
        case EaseType::SineIn: return 1 - std::cos(t * kPi * 0.5f);
        case EaseType::SineOut: return std::sin(t * kPi * 0.5f);
        case EaseType::SineInOut: return 0.5f - 0.5f * std::cos(t * kPi);
        case EaseType::QuartIn: return PowerIn(t, 4);
        case EaseType::QuartOut: return PowerOut(t, 4);
        case EaseType::QuartInOut: return PowerInOut(t, 4);
        case EaseType::QuintIn: return PowerIn(t, 5);
        case EaseType::QuintOut: return PowerOut(t, 5);
        case EaseType::QuintInOut: return PowerInOut(t, 5);
        // Near t = 0 this is 2^-10, about 0.001 and not 0, which is why the start is pinned above.
        case EaseType::ExpoIn: return std::pow(2.0f, 10 * t - 10);
        case EaseType::ExpoOut: return 1 - std::pow(2.0f, -10 * t);
        case EaseType::ExpoInOut:
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, 10 - 20 * t);
        case EaseType::CircIn: return 1 - std::sqrt(1 - t * t);
        case EaseType::CircOut: return std::sqrt(1 - (t - 1) * (t - 1));
        case EaseType::CircInOut:
            return t < 0.5f ? 0.5f * (1 - std::sqrt(1 - 4 * t * t))
                            : 0.5f * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
        // Negative until t reaches 1.70158 / 2.70158, about 0.63. At t = 0.4 it is about -0.1, the
        // pull back before the move.
        case EaseType::BackIn: return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case EaseType::BackOut: {
            const float u = t - 1;
            return 1 + u * u * ((kBackOvershoot + 1) * u + kBackOvershoot);
        }
        case EaseType::BackInOut: {
            const float c = kBackInOutOvershoot;
            return t < 0.5f ? 2 * t * t * ((c + 1) * 2 * t - c)
                            : 0.5f * ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (2 * t - 2) + c) + 2);
        }
        case EaseType::ElasticIn:
            return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElasticPeriod);
        case EaseType::ElasticOut:
            return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * kElasticPeriod) + 1;
        case EaseType::ElasticInOut:
            return t < 0.5f ? -0.5f * std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOutPeriod)
                            : 0.5f * std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOutPeriod) + 1;
        // BounceOut run backwards and upside down. The in-out form below joins a half-size copy of
        // each at 0.5.
        case EaseType::BounceIn: return 1 - BounceOut(1 - t);
        case EaseType::BounceOut: return BounceOut(t);
        case EaseType::BounceInOut: return t < 0.5f ? 0.5f * (1 - BounceOut(1 - 2 * t)) : 0.5f * (1 + BounceOut(2 * t - 1));
    }
    // Reached only by a value that matches no case, which then eases linearly.
    return t;
}

// Values are handed out by position: Linear 0, QuadIn 1, QuadOut 2, QuadInOut 3, CubicIn 4, up to
// BounceInOut 30. The order of curves and forms must therefore match the values of EaseType. The
// list is built on the first call and the reference stays good afterwards.
const std::vector<std::pair<std::string, int>>& EaseTypeNames() {
    static const std::vector<std::pair<std::string, int>> names = [] {
        const char* const curves[] = {"Quad", "Cubic", "Sine", "Quart", "Quint", "Expo", "Circ", "Back", "Elastic", "Bounce"};
        std::vector<std::pair<std::string, int>> list = {{"Linear", 0}};
        int value = 1;
        for (const char* curve : curves)
            for (const char* form : {"In", "Out", "InOut"}) list.emplace_back(std::string(curve) + form, value++);
        return list;
    }();
    return names;
}

// `velocity` is both read and written, so each smoothed value needs its own, kept from step to
// step.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // No smoothing time means arriving at once. It also keeps the division below away from zero,
    // and clearing the velocity stops old motion from leaking into a later ease.
    if (smoothTime <= 0) {
        velocity = 0;
        return target;
    }
    if (dt <= 0) return current;
    // Exact step of the critically damped spring x'' = -w²x - 2wx' (w = 2 /
    // smoothTime) over dt for a goal held still during the step: stable for
    // any dt, so a long frame never overshoots or blows up.
    const float omega = 2.0f / smoothTime;
    const float x = current - target;
    const float decay = std::exp(-omega * dt);
    // Uses the velocity from before the step, so it has to be computed before the next line
    // replaces it. From 0 to 10 at rest, with smoothTime 0.5 and dt 0.25: omega is 4, decay 0.368,
    // temp -10, the new velocity about 14.7 and the result about 2.64.
    const float temp = (velocity + omega * x) * dt;
    velocity = (velocity - omega * temp) * decay;
    return target + (x + temp) * decay;
}

// Three independent springs, one per axis, sharing only the times.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

}  // namespace sq
