#pragma once
// Base of every solid level element: tells the collision dispatch what kind
// of platform the blob touched. Platform kinds derive from it and may add
// their own reactions; moving platforms build on it later.
#include "core/Enums.h"
#include "core/ICollision.h"
#include "platform/Object.h"

namespace sq {

class Collider;

class Platform : public Component, public ICollision {
public:
    PlatformType Type = PlatformType::HARD;  // designer: how the blob reacts to it

    COLLISIONTYPE GetCollisionType() const override { return COLLISIONTYPE::PLATFORM; }
    PlatformType GetPlatformType() const override { return Type; }

    // On the collider's object, else the nearest ancestor that has one; null when none.
    static Platform* Of(const Collider* collider);
};

}  // namespace sq
