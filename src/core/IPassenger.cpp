/*
 * Resolves a collider to its passenger, passing a null collider through as null.
 */
#include "core/IPassenger.h"

#include "platform/Collider.h"

namespace sq {

IPassenger* IPassenger::Of(const Collider* collider) {
    return collider ? collider->GetObject().GetComponentInParent<IPassenger>() : nullptr;
}

}  // namespace sq
