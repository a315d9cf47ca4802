#include "core/Spring.h"

#include <cmath>

namespace sq {

float Spring::SpringLerp(float x, float& v, float xt, float zeta, float omega, float dt) {
    const float f = 1.0f + 2.0f * dt * zeta * omega;
    const float hoo = dt * omega * omega;
    const float hhoo = dt * hoo;
    const float inv = 1.0f / (f + hhoo);
    const float newX = (f * x + dt * v + hhoo * xt) * inv;
    v = (v + hoo * (xt - x)) * inv;
    return newX;
}

Vec3 Spring::Vector3SpringLerp(Vec3 from, Vec3& velocity, Vec3 to, float zeta, float omega, float dt) {
    return {SpringLerp(from.x, velocity.x, to.x, zeta, omega, dt), SpringLerp(from.y, velocity.y, to.y, zeta, omega, dt),
            SpringLerp(from.z, velocity.z, to.z, zeta, omega, dt)};
}

Vec3 Spring::SpringAnimationPoint(AnimationPoint& point, Vec3 destination, float zeta, float omega, float dt) {
    point.AnimationPosition = Vector3SpringLerp(point.AnimationPosition, point.SpringVelocity, destination, zeta, omega, dt);
    return point.AnimationPosition;
}

SpringParameters Spring::Parameters(float frequency, float percentageDecay, float timeDecay) {
    SpringParameters p;
    p.omega = 2.0f * kPi * frequency;
    // A decay of 0 or less, or a zero frequency or decay time, has no finite
    // damping ratio; such presets get an undamped spring instead of NaN.
    const float denominator = -p.omega * timeDecay;
    if (percentageDecay > 0.0f && denominator != 0.0f) p.zeta = std::log(percentageDecay) / denominator;
    return p;
}

}  // namespace sq
