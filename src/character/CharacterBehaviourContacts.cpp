// Which side of the blob presses on a malleable platform, for its impressions.
#include "character/CharacterBehaviour.h"

#include <cmath>
#include <string>

#include "character/Character2DPhysics.h"
#include "character/CharacterInput.h"
#include "character/DrawCharacter.h"
#include "core/UtilityFunctions.h"
#include "platform/Engine.h"
#include "terrain/MalleablePlatform.h"

namespace sq {

namespace {

// Contact search for malleable platforms.
constexpr float kContactSearchLength = 2.0f;  // units
// The probe's start is moved this far off the contact point along the surface normal, so the ray
// doesn't begin exactly on the surface.
constexpr float kSideProbeLift = 0.3f;        // units
constexpr float kSideProbeLength = 10.0f;     // units
constexpr float kSideProbeMinAngle = 1.0f;    // degrees

}  // namespace

// ---- contact side for malleable platforms ----

COLLISIONSIDE CharacterBehaviour::GetCollisionSide(const Collider* collider, const MalleablePlatform& platform,
                                                   Vec3& playerHitPos) {
    return GetCollisionSide(collider, platform.CurrentDeformedSide(), playerHitPos);
}

// Searches below, above, right, then left, and the first hit decides. A blob that has the collider
// both under it and to its right therefore reports the underside result, and the order of the
// searches matters. playerHitPos is written only when a search hits.
COLLISIONSIDE CharacterBehaviour::GetCollisionSide(const Collider* collider, COLLISIONSIDE deformedSide,
                                                   Vec3& playerHitPos) {
    if (!_physics || !collider) return COLLISIONSIDE::UNKNOWN;
    const bool sideDeformed = deformedSide == COLLISIONSIDE::LEFT || deformedSide == COLLISIONSIDE::RIGHT;
    // On a dent's slanted wall the blob presses sideways, not down.
    auto slantedSide = [&](const RayHit& hit, float along, Vec2 reference, COLLISIONSIDE plain,
                           bool rightWhenNonPositive) {
        // Without a left or right dent, slopes are ignored and the vertical contact keeps its
        // plain side.
        if (!sideDeformed) return plain;
        const RayHit probe =
            UtilityFunctions::Raycast(GetEngine().GetPhysics(), hit.point + hit.normal * kSideProbeLift,
                                      hit.normal * along, _raycastArray, kSideProbeLength, _playerLayerMask);
        // The reference is the normal of a level surface, so a tilt of up to one degree still
        // counts as level. A probe that misses the player layer also keeps the plain side.
        if (!probe || Vec2::Angle(reference, hit.normal) <= kSideProbeMinAngle) return plain;
        // A contact below with normal (-0.6, 0.8) is tilted about 37 degrees and faces left, so
        // the blob's right side presses on it: RIGHT.
        if (rightWhenNonPositive) return hit.normal.x <= 0 ? COLLISIONSIDE::RIGHT : COLLISIONSIDE::LEFT;
        // Same mapping as below for a nonzero x; only x = 0 differs, giving LEFT here.
        return hit.normal.x >= 0 ? COLLISIONSIDE::LEFT : COLLISIONSIDE::RIGHT;
    };
    if (const RayHit down = _physics->FindColliderVertical(collider, -1.0f, kContactSearchLength, false)) {
        playerHitPos = Vec3(down.point);
        return slantedSide(down, -1.0f, {0, 1}, COLLISIONSIDE::BOTTOM, true);
    }
    if (const RayHit up = _physics->FindColliderVertical(collider, 1.0f, kContactSearchLength, false)) {
        playerHitPos = Vec3(up.point);
        return slantedSide(up, 1.0f, {0, -1}, COLLISIONSIDE::TOP, false);
    }
    // Horizontal hits already name a side, so they skip the slant test.
    if (const RayHit right = _physics->FindColliderHorizontal(collider, 1.0f, kContactSearchLength)) {
        playerHitPos = Vec3(right.point);
        return COLLISIONSIDE::RIGHT;
    }
    if (const RayHit left = _physics->FindColliderHorizontal(collider, -1.0f, kContactSearchLength)) {
        playerHitPos = Vec3(left.point);
        return COLLISIONSIDE::LEFT;
    }
    return COLLISIONSIDE::UNKNOWN;
}

}  // namespace sq
