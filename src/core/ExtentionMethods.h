#pragma once
// Helpers on a collider: what kind of thing was hit.
#include "platform/Math.h"

namespace sq {

class Collider;
class ICollision;

class ExtentionMethods {
public:
    // True exactly when the collider's own object answers PLATFORM and its
    // Platform is ONE_WAY. An ICollision only on a parent does not count:
    // one-way platforms are flat leaf objects.
    static bool IsOneWayPlatform(const Collider* collider);
    // On the collider's object, else the nearest ancestor that has one; null when none.
    static ICollision* GetICollision(const Collider* collider);
    static Vec3 TransformPoint(Vec3 point, Vec3 offset) { return point + offset; }
};

}  // namespace sq
