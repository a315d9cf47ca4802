#pragma once
// A body that level mechanisms carry, push, squash and launch: the blob.
// Mechanisms sit below the player in the build, so they reach it only
// through this; the player's side answers it (PlatformPassenger). Found on
// the collider's object or an ancestor (Of).
#include <cstdint>

#include "core/Enums.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Physics.h"

namespace sq {

class Collider;

class IPassenger {
public:
    virtual ~IPassenger() = default;

    // Moves the body by a displacement with collision: it stops at terrain.
    virtual void Move(Vec3 displacement) = 0;
    virtual Vec3 GetVelocity() const = 0;
    virtual void SetVelocity(Vec3 velocity) = 0;
    virtual bool IsGrounded() const = 0;
    virtual bool IsDashing() const = 0;
    // The first hit of the contour's rays along the displacement on the layer mask.
    virtual RayHit CheckVertical(Vec3 displacement, uint32_t layerMask) = 0;
    virtual RayHit CheckHorizontal(Vec3 displacement, uint32_t layerMask) = 0;
    // Bottom-left of the body and the size of its current squash shape, world units.
    virtual Vec3 AnchorPosition() const = 0;
    virtual Vec2 ShapeSize() const = 0;
    virtual SHAPE CurrentShape() const = 0;
    // Centre of mass, world space.
    virtual Vec3 CenterOfMass() const = 0;

    virtual void Squash(SquashType type, float intensity) = 0;
    // Held where it is (squash-frozen) until the freeze wears off.
    virtual void Freeze() = 0;
    // Thrown upward: moved up by `lift`, given `speed` upward and a fresh
    // jump press (a held jump does not carry over into the throw).
    virtual void Launch(float lift, float speed) = 0;
    // Killed (a laser): crystallises in `color` and shatters. A body already
    // dying ignores further deaths, so touching several beams is one death.
    virtual void Die(Color color) = 0;

    // ---- water, breakables and the dash critter ----
    // In water the blob's dashes go at half speed.
    virtual void SetInWater(bool inWater) = 0;
    // Counts as standing on ground for this frame's input (a water surface
    // it floats on can be jumped off).
    virtual void SetGrounded(bool grounded) = 0;
    virtual Vec3 DashVelocity() const = 0;  // units/s of the current or last dash
    virtual bool DashAllowed() const = 0;   // no zone, timer or trigger forbids dashing
    // The centre as drawn, world space.
    virtual Vec3 PlayerCenter() const = 0;
    // Back to normal movement (a dash that broke through something ends).
    virtual void EndDash() = 0;
    // Raised after each of the body's physics updates with the frame time;
    // null for a body without physics.
    virtual Event<float>* UpdatedEvent() = 0;

    // On the collider's object, else the nearest ancestor; null when none.
    static IPassenger* Of(const Collider* collider);
};

}  // namespace sq
