#pragma once
// The blob as soft terrain sees it: the few reads and calls the platforms,
// beams and the reform pulse make on the player, gathered in one place.
// Every call is safe (and does nothing, or answers "no player") when the
// scene has no player.
#include "core/Enums.h"
#include "platform/Math.h"

namespace sq {

class Collider;
class MalleablePlatform;
class Object;

class TerrainPlayer {
public:
    static bool Present();
    // The player's root object; null without a player.
    static Object* GetObject();
    static bool IsPlayer(const Collider& collider);

    // The anchor at the contour's bottom-left point, world space.
    static Vec3 AnchorPosition();
    // Width (x) and height (y) of the current squash shape.
    static Vec2 ShapeSize();
    // The physics' centre of mass, world space.
    static Vec3 CenterOfMass();
    // The centre as drawn (centre of mass + the drawn offset), world space.
    static Vec3 PlayerCenter();
    static bool Grounded();
    static bool IsDashing();
    static Vec3 Velocity();

    // The drawn blob's offset (soft terrain presses it in).
    static Vec3 AdditionalOffset();
    static void SetAdditionalOffset(Vec3 offset);

    // The blob's side touching the platform; moves hitPos to the contact.
    static COLLISIONSIDE GetCollisionSide(Collider& platformCollider, MalleablePlatform& platform, Vec3& hitPos);

    // Physics body.
    static void Move(Vec3 displacement);
    static void SetJumpingOffset();
    static void ResetCollider(bool hardReset);

    // Behaviour.
    static void TurnOffDashing(float seconds);
    static void AddVelocity(Vec3 velocity);
    static void DeactivateDashStates(float seconds);
    static bool IsSquashed();
    static void UnSquash();
    static void SetInResetShapeField(bool inside);
    static void AllowSquashing();
    // Dashing allowed, the player in control and not dashing: a pulse may fire.
    static bool MayPulse();
    // The reset button: the touch control's, or the reset key.
    static bool ResetButtonPressed();
    static void Die(Color crystalizeColor);
};

}  // namespace sq
