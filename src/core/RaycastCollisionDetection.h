#pragma once
// Edge rays of one collider (a platform or a squasher) along a movement:
// rows of rays spread over the collider's bounds shrunk by SkinWidth, cast
// from the edge that faces the movement. The shrink keeps the rays' origins
// inside the collider, so something touching its face is still found.
#include <array>
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Physics.h"

namespace sq {

class Collider;

class RaycastCollisionDetection {
public:
    int32_t HorizontalRayCount = 4;  // rays across the left/right faces, at least 2
    int32_t VerticalRayCount = 4;    // rays across the top/bottom faces, at least 2
    float SkinWidth = 0;             // units inside the faces the rays start from
    float HorizontalRaySpacing = 0;  // units between horizontal rays
    float VerticalRaySpacing = 0;    // units between vertical rays

    RaycastCollisionDetection() = default;
    RaycastCollisionDetection(Collider* collider, float skinWidth);
    RaycastCollisionDetection(Collider* collider, float skinWidth, int horizontalRayCount, int verticalRayCount);

    void CalculateRaySpacing();
    void CalculateRaySpacing(int horizontalRayCount, int verticalRayCount);

    // The nearest hit of the rays along the movement's vertical (or
    // horizontal) part, length |part| + SkinWidth, on the layer mask; the
    // measured collider itself is ignored. Empty without movement on that axis.
    RayHit VerticalCollisionDetection(Vec3 movement, uint32_t layerMask);
    RayHit HorizontalCollisionDetection(Vec3 movement, uint32_t layerMask);
    // The nearest hit on `target` only (any layer) of rays in the direction's
    // sign on that axis, reaching SkinWidth beyond the face: finds what lies
    // against that face.
    RayHit VerticalCollisionDetection(Vec2 direction, const Collider& target);
    RayHit HorizontalCollisionDetection(Vec2 direction, const Collider& target);

    // The face of the measured collider that `target` lies against, tried
    // left, top, bottom, right; UNKNOWN when none.
    COLLISIONSIDE GetCollisionSide(const Collider& target, bool debug = false);

    Collider* GetCollider() const { return collider_.get(); }
    // The collider's world bounds shrunk by SkinWidth (refreshed by every test).
    const Bounds& RayBounds() const { return bounds_; }

private:
    bool RefreshBounds();
    // One row of rays from the face facing `direction` (a unit axis vector).
    RayHit CastRow(Vec2 axis, float length, uint32_t layerMask, const Collider* target);

    Weak<Collider> collider_;
    Bounds bounds_{};
    // Big enough for the measured collider plus whatever overlaps a ray's
    // start; the buffers are reused so the tests never allocate.
    std::array<RayHit, 8> hits_{};
    std::vector<RayHit> allHits_;
};

}  // namespace sq
