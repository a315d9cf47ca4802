/*
 * Moves dents and impressions along a row or column of a platform's point grid. Each push starts
 * at one point and follows Next, which steps by grid index and, if asked, jumps the hollow that
 * the compact array leaves out. Deform changes the static positions, the targets; the spring steps
 * bring the drawn positions towards them and write the vertices. InstantDeform sets drawn
 * positions and flags without writing vertices, which Impress does.
 */
#include "terrain/DeformPoint.h"

#include <cmath>

#include "core/Spring.h"
#include "platform/Object.h"

namespace sq {

// Band depth in world units the compact grid keeps along every edge.
static constexpr int kBandUnits = 24;
// Pushes smaller than this are rounding noise, not a dent.
static constexpr float kMinDeformForce = 0.01f;

DeformPoint::DeformPoint(int iX, int iY, Vec3 pos, IndexPoint2D gridDimensions, int gridCellSize)
    : Position(pos), Index(iX, iY), _gridDimensions(gridDimensions), _gridCellSize(gridCellSize) {
    // Cell size 12 gives a band of 2 cells, size 5 gives 4; the test avoids dividing by zero.
    _bx = gridCellSize > 0 ? kBandUnits / gridCellSize : 0;
    _compactIndex = IndexPoint2D::Get1DIndexII(Index, gridDimensions.x, gridDimensions.y, gridCellSize);
}

DeformPoint* DeformPoint::Next(Vec3 direction, std::span<DeformPoint> grid, bool crossHollow) const {
    const Vec3 unit = direction.Normalized();
    // Truncation keeps (0, -3) as step (0, -1) but turns a slanted (0.8, 0.6) into (0, 0).
    const IndexPoint2D step(static_cast<int>(std::trunc(unit.x)), static_cast<int>(std::trunc(unit.y)));
    // A slanted or zero direction has no next grid point; stepping by (0, 0)
    // would visit this point for ever.
    if (step.x == 0 && step.y == 0) return nullptr;
    const int nc = _gridDimensions.x, nr = _gridDimensions.y;
    // Both ends count as inside: 10 cells across have 11 points, 0 to 10.
    auto inside = [&](IndexPoint2D p) { return 0 <= p.x && p.x <= nc && 0 <= p.y && p.y <= nr; };
    IndexPoint2D n = Index + step;
    if (!inside(n)) return nullptr;
    int i = IndexPoint2D::Get1DIndexII(n, nc, nr, _gridCellSize);
    if (i < 0) {
        if (!crossHollow) return nullptr;
        // The jump is measured from this point, not from the hollow one. With 10 cells and a band
        // of 2 it is 6, so column 2 lands on column 8, the far band's first.
        const float across = static_cast<float>((direction.x == 0.0f ? nr : nc) - 2 * _bx);
        n = Index + IndexPoint2D(static_cast<int>(std::trunc(unit.x * across)), static_cast<int>(std::trunc(unit.y * across)));
        if (!inside(n)) return nullptr;
        i = IndexPoint2D::Get1DIndexII(n, nc, nr, _gridCellSize);
    }
    if (i < 0 || i >= static_cast<int>(grid.size())) return nullptr;
    return &grid[static_cast<size_t>(i)];
}

void DeformPoint::WriteVertex(std::span<Vec3> verts, const Transform& anchorTransform) const {
    if (_compactIndex < 0 || _compactIndex >= static_cast<int>(verts.size())) return;
    verts[static_cast<size_t>(_compactIndex)] = anchorTransform.InverseTransformPoint(Position.AnimationPosition);
}

void DeformPoint::Deform(Vec3 force, std::span<DeformPoint> grid) {
    // Returning here leaves the targets untouched along the whole line, not just at this point.
    if (force.Length() < kMinDeformForce) return;
    for (DeformPoint* p = this; p; p = p->Next(force, grid, true)) p->Position.StaticPosition += force;
}

void DeformPoint::FakeDeform(Vec3 force, std::span<DeformPoint> grid) {
    DeformPoint* p = this;
    while (p) {
        p->Position.AnimationPosition += force;
        p = p->Next(force, grid, true);
        // Tested on the point about to be moved, so the starting point is shoved even when it is
        // an anchor.
        if (p && p->IsAnchorPoint) break;
    }
}

void DeformPoint::SpringPoint(float zeta, float omega, float dt, std::span<Vec3> verts, const Transform& anchorTransform) {
    Position.AnimationPosition = Spring::Vector3SpringLerp(Position.AnimationPosition, Position.SpringVelocity,
                                                          Position.StaticPosition, zeta, omega, dt);
    WriteVertex(verts, anchorTransform);
}

void DeformPoint::ImpressSpringSim(float zeta, float omega, float dt, Vec3 direction, std::span<Vec3> verts,
                                   const Transform& anchorTransform, std::span<DeformPoint> grid, int depth) {
    // The surface point and the three behind it spring together.
    constexpr int kLastDepth = 3;
    for (DeformPoint* p = this; p; p = p->Next(direction, grid, false), ++depth) {
        p->SpringPoint(zeta, omega, dt, verts, anchorTransform);
        // Checked after the step: starting at depth 0 springs four points, starting at 2 springs
        // two.
        if (depth >= kLastDepth) break;
    }
}

void DeformPoint::Impress(Vec3 direction, std::span<DeformPoint> grid, std::span<Vec3> verts,
                          const Transform& anchorTransform, int depth) {
    const int reach = ImpressReach();
    for (DeformPoint* p = this; p; p = p->Next(direction, grid, false), ++depth) {
        p->Impressed = false;
        p->WriteVertex(verts, anchorTransform);
        // Also checked after the work, so from depth 0 a reach of 2 covers four points and a reach
        // of 0 covers two.
        if (depth > reach) break;
    }
}

void DeformPoint::InstantDeform(Vec3 force, std::span<DeformPoint> grid, Vec3 center, float maxDistance, int depth) {
    const int reach = ImpressReach();
    DeformPoint* p = this;
    while (p) {
        // Set from the target instead of added to the drawn position, so repeating the same
        // impression does not pile up.
        p->Position.AnimationPosition = p->Position.StaticPosition + force;
        p->Impressed = true;
        if (depth > reach) break;
        DeformPoint* n = p->Next(force, grid, false);
        // Distance is measured at the next point's target, so the starting point is impressed
        // however far it lies from the center.
        if (!n || Vec3::Distance(n->Position.StaticPosition, center) > maxDistance || force == Vec3{}) break;
        p = n;
        ++depth;
    }
}

}  // namespace sq
