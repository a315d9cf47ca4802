#pragma once
// The damped harmonic spring behind every wobbling thing: one implicit
// Euler step, stable for any step length.
#include "core/AnimationPoint.h"
#include "platform/Math.h"

namespace sq {

struct SpringParameters {
    float zeta = 0;   // damping ratio
    float omega = 0;  // angular frequency, radians per second
};

class Spring {
public:
    // One step of x toward xt; updates the velocity v.
    static float SpringLerp(float x, float& v, float xt, float zeta, float omega, float dt);
    static Vec3 Vector3SpringLerp(Vec3 from, Vec3& velocity, Vec3 to, float zeta, float omega, float dt);
    // Steps point.AnimationPosition toward destination with point.SpringVelocity
    // as state, stores and returns the new position.
    static Vec3 SpringAnimationPoint(AnimationPoint& point, Vec3 destination, float zeta, float omega, float dt);

    // From a designer preset: omega = 2 pi frequency, zeta such that
    // percentageDecay of the swing is left after timeDecay seconds.
    static SpringParameters Parameters(float frequency, float percentageDecay, float timeDecay);
};

}  // namespace sq
