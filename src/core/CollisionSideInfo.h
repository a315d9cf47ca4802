#pragma once
// Where a contact with a grid platform was found. Holders keep it behind a
// pointer (std::shared_ptr<CollisionSideInfo>): a null pointer means that no
// contact information exists, and the pointer tests true when it is set.
#include "core/Enums.h"
#include "core/IndexPoint2D.h"
#include "platform/Math.h"

namespace sq {

struct CollisionSideInfo {
    IndexPoint2D PlatformColliderPoint;  // grid point of the platform at the contact
    Vec3 WorldPoint;                     // contact position, world space
    COLLISIONSIDE Side = COLLISIONSIDE::UNKNOWN;

    CollisionSideInfo() = default;
    CollisionSideInfo(IndexPoint2D point, Vec3 worldPoint, COLLISIONSIDE side)
        : PlatformColliderPoint(point), WorldPoint(worldPoint), Side(side) {}

    void Reset() {
        PlatformColliderPoint = {0, 0};
        WorldPoint = {};
        Side = COLLISIONSIDE::UNKNOWN;
    }
};

}  // namespace sq
