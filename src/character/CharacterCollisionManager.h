#pragma once
// What a contact means for the blob. Every contact the blob's own physics
// finds while moving, and every trigger volume its collider enters, is
// sorted by the side of the blob it touches and the kind of thing touched:
// stop or keep the movement, freeze or squash the blob, give the dashes
// back on landing, end a jump on a head bump, and tell platforms they were
// hit.
#include <cstdint>

#include "core/Enums.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Sequence.h"

namespace sq {

class AirPlatform;
class CharacterBehaviour;
class CharacterInput;
class Character2DPhysics;
class DrawCharacter;
class PolygonCollider;

class CharacterCollisionManager : public Component {
public:
    // The impact sound is cooling down (it plays at most once per 0.4 s).
    bool impactSoundCD = false;

    // ---- engine calls ----
    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;

    // ---- the dispatch ----
    // Physics contacts (onTriggerEnter false) and trigger entries (true, empty hit).
    void EnterCollision(Collider* collider, bool onTriggerEnter, const RayHit& hit);
    // Which side of the moving blob touches this collider.
    COLLISIONSIDE GetCollisionSide(const Collider* collider);
    void ManageCollisions(Collider* collider, COLLISIONSIDE side, bool onTriggerEnter, const RayHit& hit);
    void PlatformCollision(Collider* collider, COLLISIONSIDE side, bool onTriggerEnter, const RayHit& hit);
    // Stops the movement into the contact; returns the movement state to adopt.
    MOVEMENTSTATE StopCharacterMovementCollsion(Collider* collider, COLLISIONSIDE side, bool killMovement,
                                                PlatformType type);
    // FROZEN when a dash was squashed in the air, else NORMAL.
    MOVEMENTSTATE HardPlatformCollision(COLLISIONSIDE side, const RayHit& hit);
    // Throws the blob back from a springy platform it entered.
    void BouncyPlatformCollision(Collider* collider, COLLISIONSIDE side, bool onTriggerEnter);
    // Pushes the blob inside a switched-on vent along its blow, once per
    // contact and every physics step it stays inside.
    void AirPlatformCollisions(const AirPlatform& vent);
    // Breaks a breakable dashed into the right way; otherwise it shudders and crumbles.
    void BreakablePlatformCollision(Collider* collider, COLLISIONSIDE side, bool onTriggerEnter);
    // Whether a dent was made.
    bool DeformPlatformCollision(Collider* collider, COLLISIONSIDE side);
    void KillJump(const Collider* collider, COLLISIONSIDE side);
    void StopHorizontalMovement(float keep);

private:
    bool Ready() const { return _behaviour && _input && _physics; }
    // Dashing along the contact's axis: sideways into a side, vertically into a top or bottom.
    bool DashingIntoSide(COLLISIONSIDE side) const;
    void Subscribe();
    void PlayImpactSound();
    Sequence ImpactSoundCooldown();

    CharacterBehaviour* _behaviour = nullptr;
    CharacterInput* _input = nullptr;
    Character2DPhysics* _physics = nullptr;
    DrawCharacter* _drawCharacter = nullptr;
    PolygonCollider* _collider = nullptr;
    uint64_t _collisionToken = 0;
    bool _started = false;
};

}  // namespace sq
