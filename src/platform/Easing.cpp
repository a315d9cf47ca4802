#include "platform/Easing.h"

#include <cmath>

namespace sq {

float Ease(EaseType type, float t) {
    t = Clamp01(t);
    switch (type) {
        case EaseType::Linear: return t;
        case EaseType::QuadIn: return t * t;
        case EaseType::QuadOut: return 1 - (1 - t) * (1 - t);
        case EaseType::QuadInOut: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case EaseType::CubicIn: return t * t * t;
        case EaseType::CubicOut: return 1 - (1 - t) * (1 - t) * (1 - t);
        case EaseType::CubicInOut: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case EaseType::SineIn: return 1 - std::cos(t * kPi * 0.5f);
        case EaseType::SineOut: return std::sin(t * kPi * 0.5f);
        case EaseType::SineInOut: return 0.5f - 0.5f * std::cos(t * kPi);
    }
    return t;
}

const std::vector<std::pair<std::string, int>>& EaseTypeNames() {
    static const std::vector<std::pair<std::string, int>> names = {
        {"Linear", 0}, {"QuadIn", 1}, {"QuadOut", 2}, {"QuadInOut", 3}, {"CubicIn", 4},
        {"CubicOut", 5}, {"CubicInOut", 6}, {"SineIn", 7}, {"SineOut", 8}, {"SineInOut", 9},
    };
    return names;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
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
    const float temp = (velocity + omega * x) * dt;
    velocity = (velocity - omega * temp) * decay;
    return target + (x + temp) * decay;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

}  // namespace sq
