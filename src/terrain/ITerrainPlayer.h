#pragma once
// The operations the player offers soft terrain, beams and the reform pulse.
// The player sits above terrain: it implements this and claims it in its
// scene, so terrain reaches the blob without knowing its classes.
// TerrainPlayer asks the scene for it and answers "no player" without one.
#include "core/Enums.h"
#include "platform/Math.h"

namespace sq {

class Collider;
class MalleablePlatform;
class Object;

class ITerrainPlayer {
public:
    virtual ~ITerrainPlayer() = default;

    // ---- reads ----
    virtual Object& PlayerObject() = 0;  // the player's root object
    // The anchor at the contour's bottom-left point, world space.
    virtual Vec3 AnchorPosition() const = 0;
    // The centre as drawn (centre of mass + the drawn offset), world space.
    virtual Vec3 PlayerCenter() const = 0;
    // The physics' centre of mass, world space.
    virtual Vec3 CenterOfMass() const = 0;
    // Width (x) and height (y) of the current squash shape.
    virtual Vec2 ShapeSize() const = 0;
    virtual bool IsGrounded() const = 0;
    virtual bool IsSquashed() const = 0;
    // Dashing allowed, the player in control and not dashing: a pulse may fire.
    virtual bool MayPulse() const = 0;
    // The reset button: the touch control's, or the reset key.
    virtual bool ResetButtonPressed() const = 0;
    // Which side of the blob presses on `collider`, given the side the
    // platform is deformed on; moves the hit position to the contact.
    virtual COLLISIONSIDE GetCollisionSide(const Collider* collider, const MalleablePlatform& platform,
                                           Vec3& playerHitPos) = 0;

    // ---- the drawn blob's offset (soft terrain presses it in) ----
    virtual Vec3 AdditionalOffset() const = 0;
    virtual void SetAdditionalOffset(Vec3 offset) = 0;

    // ---- the physics body ----
    virtual void MoveBody(Vec3 displacement) = 0;
    virtual void SetJumpingOffset() = 0;
    virtual void ResetCollider(bool hardReset) = 0;

    // ---- behaviour ----
    virtual void AddVelocity(Vec3 v) = 0;
    virtual void TurnOffDashing(float time) = 0;
    virtual void DeactivateDashStates(float time) = 0;
    virtual void UnSquash() = 0;
    virtual void SetInResetShapeField(bool inside) = 0;
    virtual void PermitSquashing() = 0;  // impacts may squash the blob again
    virtual void Die(Color crystalizeColor) = 0;
};

}  // namespace sq
