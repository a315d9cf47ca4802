#pragma once
// Easing curves and critically damped smoothing, shared by the camera and by
// anything else that glides a value toward a goal.
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace sq {

enum class EaseType : int {
    Linear = 0,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    SineIn,
    SineOut,
    SineInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    BackIn,  // overshoots below 0 before it goes
    BackOut,  // overshoots past 1 and settles
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

// The curve's value at t (clamped to 0..1): 0 at 0, 1 at 1. Back and
// Elastic leave 0..1 on the way; every curve ends exactly on 0 and 1.
float Ease(EaseType type, float t);
// Value names for designer fields ("QuadInOut").
const std::vector<std::pair<std::string, int>>& EaseTypeNames();

// Glides `current` toward `target` like a critically damped spring that takes
// about `smoothTime` seconds to get there; `velocity` is the caller's state.
// A smoothTime of 0 (or less) arrives at once and zeroes the velocity. A
// moving goal is trailed by about its speed times smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt);

}  // namespace sq
