/*
 * Answers what a collider would run into, or what rests against one of its faces, by casting a row
 * of parallel rays from its shrunken bounds. A collision test first refreshes the bounds and ray
 * spacing, then turns its movement or direction into a unit axis and a ray length, and CastRow
 * returns the nearest hit. CastRow itself reads the stored bounds and spacing as they are, so both
 * must be brought up to date before it runs. GetCollisionSide tries the target tests face by face.
 */
#include "core/RaycastCollisionDetection.h"

#include <algorithm>
#include <cmath>

#include "platform/Collider.h"
#include "platform/Engine.h"

namespace sq {

RaycastCollisionDetection::RaycastCollisionDetection(Collider* collider, float skinWidth)
    : SkinWidth(skinWidth), collider_(collider) {
    CalculateRaySpacing();
}

RaycastCollisionDetection::RaycastCollisionDetection(Collider* collider, float skinWidth, int horizontalRayCount,
                                                     int verticalRayCount)
    : SkinWidth(skinWidth), collider_(collider) {
    CalculateRaySpacing(horizontalRayCount, verticalRayCount);
}

void RaycastCollisionDetection::CalculateRaySpacing() { CalculateRaySpacing(HorizontalRayCount, VerticalRayCount); }

void RaycastCollisionDetection::CalculateRaySpacing(int horizontalRayCount, int verticalRayCount) {
    // The spacing below divides by count - 1, so a single ray would divide by zero. The counts are
    // public fields, and passing them through here again on each test also corrects a value set
    // too low from outside.
    HorizontalRayCount = std::max(horizontalRayCount, 2);
    VerticalRayCount = std::max(verticalRayCount, 2);
    RefreshBounds();
    const Vec2 size = bounds_.Size();
    // The first and last rays sit on the two ends of the face: a shrunken height of 3 with 4 rays
    // gives a spacing of 1, with rays at 0, 1, 2 and 3 above the bottom.
    HorizontalRaySpacing = size.y / static_cast<float>(HorizontalRayCount - 1);
    VerticalRaySpacing = size.x / static_cast<float>(VerticalRayCount - 1);
}

bool RaycastCollisionDetection::RefreshBounds() {
    const Collider* collider = collider_.get();
    if (!collider) {
        bounds_ = {};
        return false;
    }
    bounds_ = collider->WorldBounds();
    bounds_.Expand(-SkinWidth);
    // A collider thinner than two skins keeps its rays on its centre line.
    if (bounds_.min.x > bounds_.max.x) bounds_.min.x = bounds_.max.x = bounds_.Center().x;
    if (bounds_.min.y > bounds_.max.y) bounds_.min.y = bounds_.max.y = bounds_.Center().y;
    return true;
}

RayHit RaycastCollisionDetection::CastRow(Vec2 axis, float length, uint32_t layerMask, const Collider* target) {
    RayHit best;
    const Collider* self = collider_.get();
    // Written as a negated comparison so that a NaN length is rejected along with zero and
    // negative ones.
    if (!self || !(length > 0)) return best;
    Physics& physics = self->GetEngine().GetPhysics();

    const bool vertical = axis.x == 0;
    const int count = vertical ? VerticalRayCount : HorizontalRayCount;
    const float spacing = vertical ? VerticalRaySpacing : HorizontalRaySpacing;
    // Rays start on the shrunken face that looks along the axis.
    Vec2 start;
    if (vertical) start = {bounds_.min.x, axis.y < 0 ? bounds_.min.y : bounds_.max.y};
    else start = {axis.x < 0 ? bounds_.min.x : bounds_.max.x, bounds_.min.y};
    const Vec2 step = vertical ? Vec2{spacing, 0} : Vec2{0, spacing};

    QueryFilter filter;
    // A target search looks through all layers, which is why its callers can pass 0 as the mask.
    filter.layerMask = target ? 0xFFFFFFFFu : layerMask;
    for (int i = 0; i < count; ++i) {
        const Vec2 origin = start + step * static_cast<float>(i);
        if (target) {
            // All hits along the ray are needed here, because the target may lie behind other
            // colliders.
            physics.RaycastAll(origin, axis, length, allHits_, filter);
            for (const RayHit& hit : allHits_)
                if (hit.collider == target) {
                    if (!best || hit.distance < best.distance) best = hit;
                    break;
                }
            continue;
        }
        const int n = physics.Raycast(origin, axis, length, hits_, filter);
        for (int h = 0; h < n; ++h) {
            // The rays start inside the measured collider, so it can turn up among its own hits.
            // The first other hit ends the loop, which therefore counts on hits being listed
            // nearest first.
            if (hits_[h].collider == self) continue;
            if (!best || hits_[h].distance < best.distance) best = hits_[h];
            break;
        }
    }
    return best;
}

RayHit RaycastCollisionDetection::VerticalCollisionDetection(Vec3 movement, uint32_t layerMask) {
    if (!RefreshBounds()) return {};
    CalculateRaySpacing();
    if (movement.y == 0) return {};
    // The origin normally lies one skin inside the face, so the skin is added back: moving 0.5
    // with a skin of 0.1 casts 0.6. The hit's distance is measured from that inner origin, not
    // from the face.
    return CastRow({0, movement.y < 0 ? -1.0f : 1.0f}, std::fabs(movement.y) + SkinWidth, layerMask, nullptr);
}

RayHit RaycastCollisionDetection::HorizontalCollisionDetection(Vec3 movement, uint32_t layerMask) {
    if (!RefreshBounds()) return {};
    CalculateRaySpacing();
    if (movement.x == 0) return {};
    return CastRow({movement.x < 0 ? -1.0f : 1.0f, 0}, std::fabs(movement.x) + SkinWidth, layerMask, nullptr);
}

// Target searches reach one skin beyond the face: what rests against the
// face, or sinks a little into it, is found; what is merely near is not.
RayHit RaycastCollisionDetection::VerticalCollisionDetection(Vec2 direction, const Collider& target) {
    if (!RefreshBounds()) return {};
    CalculateRaySpacing();
    if (direction.y == 0) return {};
    // With a skin of 0.1 the ray is 0.2 long, half to reach the face and half beyond it. A skin of
    // 0 gives a zero length, and CastRow then finds nothing.
    return CastRow({0, direction.y < 0 ? -1.0f : 1.0f}, 2 * SkinWidth, 0, &target);
}

RayHit RaycastCollisionDetection::HorizontalCollisionDetection(Vec2 direction, const Collider& target) {
    if (!RefreshBounds()) return {};
    CalculateRaySpacing();
    if (direction.x == 0) return {};
    return CastRow({direction.x < 0 ? -1.0f : 1.0f, 0}, 2 * SkinWidth, 0, &target);
}

// The first face that finds the target wins, so a target at a corner that both the left and the
// top rays reach is reported as LEFT.
COLLISIONSIDE RaycastCollisionDetection::GetCollisionSide(const Collider& target, bool /*debug*/) {
    if (HorizontalCollisionDetection(Vec2{-1, 0}, target)) return COLLISIONSIDE::LEFT;
    if (VerticalCollisionDetection(Vec2{0, 1}, target)) return COLLISIONSIDE::TOP;
    if (VerticalCollisionDetection(Vec2{0, -1}, target)) return COLLISIONSIDE::BOTTOM;
    if (HorizontalCollisionDetection(Vec2{1, 0}, target)) return COLLISIONSIDE::RIGHT;
    return COLLISIONSIDE::UNKNOWN;
}

}  // namespace sq
