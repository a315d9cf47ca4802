#pragma once
// One point of the blob's physics contour (one per ring point, in ring order).
#include "platform/Math.h"

namespace sq {

struct CharacterColliderPoint {
    Vec2 BasePoint;     // rest position on the undeformed blob, local space
    Vec2 ContourPoint;  // where the physics placed it this frame, local space
    Vec3 Normal;        // outward normal of the contour here (z = 0)

    CharacterColliderPoint() = default;
    explicit CharacterColliderPoint(Vec2 p) : BasePoint(p), ContourPoint(p) {}
};

}  // namespace sq
