/*
 * Registers the shared bounce settings on a derived type after the general platform fields, and
 * returns the registration so that the caller can chain its own fields.
 */
#pragma once
// The designer fields of a springy platform, for the registration of a
// kind derived from BouncingPlatform.
#include "mechanisms/BouncingPlatform.h"
#include "mechanisms/PlatformFields.h"

namespace sq {

// T must derive from BouncingPlatform, or the member pointer cast below does not compile.
template <class T>
ComponentType<T>& BouncingFields(ComponentType<T>& type) {
    // A pointer to a base member has the base's type, even when named through T. The cast turns it
    // into a float T::* to match ComponentType<T>; it takes float members only.
    auto f = [](float BouncingPlatform::*member) { return static_cast<float T::*>(member); };
    return PlatformFields(type)
        .Field("HorizontalBounceModifier_Normal", f(&BouncingPlatform::HorizontalBounceModifier_Normal))
        .Field("HorizontalBounceModifier_Long", f(&BouncingPlatform::HorizontalBounceModifier_Long))
        .Field("HorizontalBounceModifier_Flat", f(&BouncingPlatform::HorizontalBounceModifier_Flat))
        .Field("HorizontalVerticalBoost", f(&BouncingPlatform::HorizontalVerticalBoost))
        .Field("VerticalBounceModifier", f(&BouncingPlatform::VerticalBounceModifier))
        .Field("VerticaldDashBounceModifier", f(&BouncingPlatform::VerticaldDashBounceModifier))
        .Field("NonDashVerticalBounceModifier", f(&BouncingPlatform::NonDashVerticalBounceModifier))
        .Field("NoMovementTimeAfterCollision", f(&BouncingPlatform::NoMovementTimeAfterCollision))
        .Field("NoMovementTimeAfterCollisionDash", f(&BouncingPlatform::NoMovementTimeAfterCollisionDash))
        .Field("NoDashTimeAfterCollision", f(&BouncingPlatform::NoDashTimeAfterCollision));
}

}  // namespace sq
