#pragma once
// The blob as soft terrain sees it: the few reads and calls the platforms,
// beams and the reform pulse make on the player of their own scene,
// gathered in one place. They go to the scene's ITerrainPlayer (the player
// implements it); every call is safe (and does nothing, or answers "no
// player") when the scene has no player.
#include "core/Enums.h"
#include "platform/Math.h"

namespace sq {

class Collider;
class MalleablePlatform;
class Object;
class Scene;

class TerrainPlayer {
public:
    static bool Present(Scene& scene);
    // The player's root object; null without a player.
    static Object* GetObject(Scene& scene);
    static bool IsPlayer(Scene& scene, const Collider& collider);

    // The anchor at the contour's bottom-left point, world space.
    static Vec3 AnchorPosition(Scene& scene);
    // Width (x) and height (y) of the current squash shape.
    static Vec2 ShapeSize(Scene& scene);
    // The physics' centre of mass, world space.
    static Vec3 CenterOfMass(Scene& scene);
    // The centre as drawn (centre of mass + the drawn offset), world space.
    static Vec3 PlayerCenter(Scene& scene);
    static bool Grounded(Scene& scene);

    // The drawn blob's offset (soft terrain presses it in).
    static Vec3 AdditionalOffset(Scene& scene);
    static void SetAdditionalOffset(Scene& scene, Vec3 offset);

    // The blob's side touching the platform; moves hitPos to the contact.
    static COLLISIONSIDE GetCollisionSide(Scene& scene, Collider& platformCollider, MalleablePlatform& platform,
                                          Vec3& hitPos);

    // Physics body.
    static void Move(Scene& scene, Vec3 displacement);
    static void SetJumpingOffset(Scene& scene);
    static void ResetCollider(Scene& scene, bool hardReset);

    // Behaviour.
    static void TurnOffDashing(Scene& scene, float seconds);
    static void AddVelocity(Scene& scene, Vec3 velocity);
    static void DeactivateDashStates(Scene& scene, float seconds);
    static bool IsSquashed(Scene& scene);
    static void UnSquash(Scene& scene);
    static void SetInResetShapeField(Scene& scene, bool inside);
    static void AllowSquashing(Scene& scene);
    // Dashing allowed, the player in control and not dashing: a pulse may fire.
    static bool MayPulse(Scene& scene);
    // The reset button: the touch control's, or the reset key.
    static bool ResetButtonPressed(Scene& scene);
    static void Die(Scene& scene, Color crystalizeColor);
};

}  // namespace sq
