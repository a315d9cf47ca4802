#pragma once
// A springy platform (type SOFT) that throws the blob back: the collision
// dispatch tells it where it was struck and reads from it how hard to
// throw. The bouncy rectangle and the jelly block derive from it.
#include "core/Enums.h"
#include "core/IResetable.h"
#include "mechanisms/Platform.h"

namespace sq {

class IPassenger;

class BouncingPlatform : public Platform, public IResetable {
public:
    // ---- designer fields: how the blob is thrown back ----
    // Factor on the blob's horizontal speed for a side hit, by squash shape.
    float HorizontalBounceModifier_Normal = 1.5f;
    float HorizontalBounceModifier_Long = 0;
    float HorizontalBounceModifier_Flat = 0;
    float HorizontalVerticalBoost = 600;            // units/s upward for a side hit while dashing
    float VerticalBounceModifier = 1.15f;           // factor on the vertical speed, top or bottom hit while dashing
    float VerticaldDashBounceModifier = 1.15f;      // kept for levels; the dashing factor above is the one used
    float NonDashVerticalBounceModifier = 0;        // the same without a dash
    float NoMovementTimeAfterCollision = 0.5f;      // seconds without steering after a side hit
    float NoMovementTimeAfterCollisionDash = 0.1f;  // kept for levels
    float NoDashTimeAfterCollision = 0.15f;         // seconds without dashing after a side or bottom hit

    // Below this vertical speed a top or bottom bounce just stops the blob.
    static constexpr float kMinVerticalBounce = 200;  // units/s

    void OnCreate() override;

    // The blob struck it with its side `blobSide`, dashing or not.
    virtual void BounceEffect(COLLISIONSIDE blobSide, bool dashed, const IPassenger& blob) = 0;
    // A puzzle reset: at rest, no jiggle left.
    void Reset() override = 0;
    // The side-hit factor for the blob's shape (1 for a shape it does not know).
    float GetHorizontalBounceModifier(SHAPE shape) const;
};

}  // namespace sq
