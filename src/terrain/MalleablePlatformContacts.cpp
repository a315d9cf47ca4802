// Where the blob meets the platform: the contact search along a column or
// a row, and the walk along the struck edge that impressions and dents push.
#include "terrain/MalleablePlatform.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "terrain/TerrainPlayer.h"

namespace sq {

namespace {

// Rays of the side searches (impressions / dash dents), units.
constexpr float kImpressSearchLength = 22;
constexpr float kDashSearchLength = 150;
// A contact search starts this many cells before the blob's projected position.
constexpr int kSearchLead = 5;

}  // namespace

// ---------------------------------------------------------------- edge walk

DeformPoint* MalleablePlatform::CheckCornerInRadius(IndexPoint2D corner, IndexPoint2D mIndex, float radius) {
    // Both distances come from static positions, and the strict comparison leaves out a corner
    // lying exactly at the radius. An index outside the grid or without a stored point gives null,
    // which callers read as "no corner in reach".
    DeformPoint* c = GetDeformPoint(corner);
    const DeformPoint* m = GetDeformPoint(mIndex);
    if (!c || !m) return nullptr;
    return Vec3::Distance(m->StaticPosition(), c->StaticPosition()) < radius ? c : nullptr;
}

// Walks both ways along the struck edge from mIndex and calls the action for each movable point
// closer to midPoint than the radius. The two branches mirror each other: top and bottom vary the
// column, left and right vary the row. Any other side does nothing.
void MalleablePlatform::DeformImpressSide(COLLISIONSIDE side, Vec3 midPoint, IndexPoint2D mIndex, float radius,
                                          DeformationState deformType, const PointAction& action) {
    const int nc = _columnCount, nr = _rowCount;
    const bool impress = deformType == DeformationState::IMPRESS;
    if (side == COLLISIONSIDE::TOP || side == COLLISIONSIDE::BOTTOM) {
        if (deformType == DeformationState::DEFORM) ShowFills(true, false);
        const int row = side == COLLISIONSIDE::TOP ? nr : 0;
        DeformPoint* A = CheckCornerInRadius({0, row}, mIndex, radius);
        DeformPoint* B = CheckCornerInRadius({nc, row}, mIndex, radius);
        // A dent stops short of an attached corner.
        if (!impress && (A != nullptr) != (B != nullptr)) {
            // Only one corner is in reach here. Putting midPoint a full radius away from an
            // attached corner makes the walk's distance test fail at that corner. With the corner
            // at x = 100 and a radius of 40, midPoint.x becomes 140, so the push has run out
            // before the corner.
            if (A && A->IsAnchorPoint) midPoint.x = A->StaticPosition().x + radius;
            if (B && B->IsAnchorPoint) midPoint.x = B->StaticPosition().x - radius;
        }
        const Vec3 direction = side == COLLISIONSIDE::TOP ? Vec3{0, -1, 0} : Vec3{0, 1, 0};
        auto walk = [&](int from, int to, int step, const DeformPoint* corner) {
            // Toward a free corner in reach, every point takes the full
            // depth: the free end is pushed in as a whole.
            const bool wholeEnd = !impress && corner && !corner->IsAnchorPoint;
            // The sign of step picks the loop bound, so one lambda serves both directions.
            for (int col = from; step < 0 ? col >= to : col <= to; col += step) {
                DeformPoint* p = GetDeformPoint({col, mIndex.y});
                if (!p) break;
                // The reach is measured from midPoint, not from the per-point m below, so a
                // whole-end push changes the depth of points but not how far the walk goes.
                if (Vec3::Distance(midPoint, p->StaticPosition()) >= radius) break;
                // An anchor is passed over without ending the walk; movable points behind it are
                // still pushed if they are in reach.
                if (p->IsAnchorPoint) continue;
                Vec3 m = midPoint;
                // With the centre moved level with the point, the action sees no offset along the
                // edge.
                if (wholeEnd) m.x = p->StaticPosition().x;
                action(p->CompactIndex(), direction, m, side);
            }
        };
        walk(mIndex.x, 0, -1, A);
        // Starts one past mIndex.x because the first walk has already handled mIndex; the action
        // must not run twice on it.
        walk(mIndex.x + 1, nc, 1, B);
        return;
    }
    if (side == COLLISIONSIDE::LEFT || side == COLLISIONSIDE::RIGHT) {
        if (deformType == DeformationState::DEFORM) ShowFills(false, true);
        const int col = side == COLLISIONSIDE::LEFT ? 0 : nc;
        DeformPoint* A = CheckCornerInRadius({col, nr}, mIndex, radius);  // top
        DeformPoint* B = CheckCornerInRadius({col, 0}, mIndex, radius);   // bottom
        if (!impress && (A != nullptr) != (B != nullptr)) {
            // Same rule as for the columns, but A is the top corner here, so the centre moves down
            // from A and up from B.
            if (A && A->IsAnchorPoint) midPoint.y = A->StaticPosition().y - radius;
            if (B && B->IsAnchorPoint) midPoint.y = B->StaticPosition().y + radius;
        }
        const Vec3 direction = side == COLLISIONSIDE::LEFT ? Vec3{1, 0, 0} : Vec3{-1, 0, 0};
        auto walk = [&](int from, int to, int step, const DeformPoint* corner) {
            const bool wholeEnd = !impress && corner && !corner->IsAnchorPoint;
            for (int row = from; step < 0 ? row >= to : row <= to; row += step) {
                DeformPoint* p = GetDeformPoint({mIndex.x, row});
                if (!p) break;
                if (Vec3::Distance(midPoint, p->StaticPosition()) >= radius) break;
                if (p->IsAnchorPoint) continue;
                Vec3 m = midPoint;
                if (wholeEnd) m.y = p->StaticPosition().y;
                action(p->CompactIndex(), direction, m, side);
            }
        };
        // The walk toward row 0 is paired with B, the bottom corner, and the upward one with A.
        // Swapping them would apply the free-end rule to the wrong end.
        walk(mIndex.y, 0, -1, B);
        walk(mIndex.y + 1, nr, 1, A);
    }
}

// ---------------------------------------------------------------- contact search

IndexPoint2D MalleablePlatform::GetDeformPointIndex(COLLISIONSIDE side, Vec3 playerHitPos, Vec3& midPoint) {
    // The side fixes which edge line is scanned and the outward direction of its rays. midPoint is
    // changed on one axis only, and only when a contact is found; otherwise the result is (-1,
    // -1).
    const float L = kDashSearchLength;
    switch (side) {
        case COLLISIONSIDE::LEFT: return RunThroughColumn(0, {-L, 0, 0}, midPoint, playerHitPos);
        case COLLISIONSIDE::RIGHT: return RunThroughColumn(_columnCount, {L, 0, 0}, midPoint, playerHitPos);
        case COLLISIONSIDE::TOP: return RunThroughRow(_rowCount, {0, L, 0}, midPoint, playerHitPos);
        case COLLISIONSIDE::BOTTOM: return RunThroughRow(0, {0, -L, 0}, midPoint, playerHitPos);
        default:
            Log::Error("Unknown Side");
            return {-1, -1};
    }
}

// Same search as GetDeformPointIndex but with the short ray. midPoint is a copy here, so the
// adjusted centre reaches the caller only through the returned info. A miss still carries the
// requested side, so test the index, not the side.
CollisionSideInfo MalleablePlatform::FindCollisionSide(COLLISIONSIDE side, Vec3 midPoint, Vec3 playerHitPos) {
    const float L = kImpressSearchLength;
    IndexPoint2D found;
    switch (side) {
        case COLLISIONSIDE::LEFT: found = RunThroughColumn(0, {-L, 0, 0}, midPoint, playerHitPos); break;
        case COLLISIONSIDE::RIGHT: found = RunThroughColumn(_columnCount, {L, 0, 0}, midPoint, playerHitPos); break;
        case COLLISIONSIDE::TOP: found = RunThroughRow(_rowCount, {0, L, 0}, midPoint, playerHitPos); break;
        case COLLISIONSIDE::BOTTOM: found = RunThroughRow(0, {0, -L, 0}, midPoint, playerHitPos); break;
        default: return CollisionSideInfo(IndexPoint2D(-1, -1), midPoint, COLLISIONSIDE::UNKNOWN);
    }
    return CollisionSideInfo(found, midPoint, side);
}

// Casts a ray outward from each point of the column, going up, and takes the first unbroken run of
// hits on the player layer. The middle of that run is the contact: hits on rows 9 to 12 give (9 +
// 12) / 2 = 10.
IndexPoint2D MalleablePlatform::RunThroughColumn(int col, Vec3 ray, Vec3& midPoint, Vec3 playerPos) {
    const DeformPoint* base = GetDeformPoint({col, 0});
    if (!base) return {-1, -1};
    // The bottom point's shift from its original place stands for the whole column's shift.
    // Removing it from the player's height lets the grid lookup work on original positions:
    // shifted up by 30, a player at 130 is looked up at 100.
    const float offset = base->StaticPosition().y - base->OriginalPosition().y;
    const int projected = GetDeformPointIndex(Vec3{base->OriginalPosition().x, playerPos.y - offset, playerPos.z}).y;
    // Clamping comes before the lead is taken off, so a blob beyond the top still gets the last
    // cells searched. With 30 rows, a projection of 40 starts at 25, and one of 3 starts at 0.
    const int start = std::max(0, std::clamp(projected, 0, _rowCount) - kSearchLead);
    const Vec2 direction = ray.xy().Normalized();
    const float length = ray.Length();
    int first = -1, last = -1;
    for (int i = start; i <= _rowCount; ++i) {
        const DeformPoint* p = GetDeformPoint({col, i});
        const bool hit = p && Raycast(p->StaticPosition().xy(), direction, length, _playerlayerMask);
        if (hit && first < 0) first = i;
        if (!hit && first >= 0) {
            last = i - 1;
            break;
        }
    }
    if (first < 0) return {-1, -1};
    // The run reached the end of the column without a miss to close it, so the last row is its
    // end.
    if (last < 0) last = _rowCount;
    const IndexPoint2D result(col, (first + last) / 2);
    // The contact's centre sits a blob-half outside the struck face, on
    // both sides alike.
    if (const DeformPoint* p = GetDeformPoint(result)) midPoint.x = p->StaticPosition().x + 24 * Sign(ray.x);
    return result;
}

IndexPoint2D MalleablePlatform::RunThroughRow(int row, Vec3 ray, Vec3& midPoint, Vec3 playerPos) {
    (void)playerPos;  // rows follow the player's anchor, as the blob stands on them
    const DeformPoint* base = GetDeformPoint({0, row});
    if (!base) return {-1, -1};
    const float offset = base->StaticPosition().x - base->OriginalPosition().x;
    const Vec3 anchor = TerrainPlayer::AnchorPosition(GetScene());
    const int projected = GetDeformPointIndex(Vec3{anchor.x - offset, base->OriginalPosition().y, anchor.z}).x;
    const int start = std::max(0, std::clamp(projected, 0, _columnCount) - kSearchLead);
    const Vec2 direction = ray.xy().Normalized();
    const float length = ray.Length();
    // While the platform is in the DEFORM state the rays leave from the animated positions instead
    // of the static ones. The midPoint below is still taken from the static position.
    const bool drawn = CurrentState() == DeformationState::DEFORM;
    int first = -1, last = -1;
    for (int i = start; i <= _columnCount; ++i) {
        const DeformPoint* p = GetDeformPoint({i, row});
        // The zero vector only fills in for a missing point; the null test in the next statement
        // keeps a ray from being cast from it.
        const Vec3 from = p ? (drawn ? p->AnimationPosition() : p->StaticPosition()) : Vec3{};
        const bool hit = p && Raycast(from.xy(), direction, length, _playerlayerMask);
        if (hit && first < 0) first = i;
        if (!hit && first >= 0) {
            last = i - 1;
            break;
        }
    }
    if (first < 0) return {-1, -1};
    if (last < 0) last = _columnCount;
    const IndexPoint2D result((first + last) / 2, row);
    if (const DeformPoint* p = GetDeformPoint(result)) midPoint.y = p->StaticPosition().y + 24 * Sign(ray.y);
    return result;
}

}  // namespace sq
