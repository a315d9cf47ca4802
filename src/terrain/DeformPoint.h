#pragma once
// One point of a soft platform's frame grid and the pushes that travel along
// its row or column. Positions are world space; the platform's vertices (one
// per point, same order as the points) are written in the platform's local
// space. Every push walks the line in a loop, not by recursion: a dent runs
// to the far edge of the platform, which on a large grid is hundreds of points.
#include <cstdint>
#include <span>
#include <vector>

#include "core/AnimationPoint.h"
#include "core/IndexPoint2D.h"
#include "platform/Math.h"

namespace sq {

class Transform;

// States of a soft platform's machine. Only DEFORM, IMPRESS and SLEEP are
// registered; FEEDBACK and REFORM are flags inside DEFORM. DEFORM is also the
// machine's value before any state was entered.
enum class DeformationState : int32_t { DEFORM = 0, IMPRESS = 1, SLEEP = 2, FEEDBACK = 3, REFORM = 4 };

class DeformPoint {
public:
    AnimationPoint Position;  // world space
    IndexPoint2D Index;       // grid coordinates: x column, y row
    bool IsAnchorPoint = false;    // held by a neighbouring platform or a forced corner
    bool IsColliderPoint = false;  // lies on the collider outline
    bool Impressed = false;        // pushed by an impression this physics step

    DeformPoint(int iX, int iY, Vec3 pos, IndexPoint2D gridDimensions, int gridCellSize);

    Vec3& OriginalPosition() { return Position.OriginalPosition; }
    Vec3& AnimationPosition() { return Position.AnimationPosition; }
    Vec3& StaticPosition() { return Position.StaticPosition; }
    Vec3& SpringVelocity() { return Position.SpringVelocity; }
    const Vec3& OriginalPosition() const { return Position.OriginalPosition; }
    const Vec3& AnimationPosition() const { return Position.AnimationPosition; }
    const Vec3& StaticPosition() const { return Position.StaticPosition; }
    const Vec3& SpringVelocity() const { return Position.SpringVelocity; }

    // Position of this point in the grid's compact array (and in the vertex array).
    int CompactIndex() const { return _compactIndex; }

    // A permanent push: moves the target of every point from here to the far
    // edge (across the hollow, anchors included) by `force`. Forces below
    // 0.01 units do nothing.
    void Deform(Vec3 force, std::span<DeformPoint> gridDeformPoints);
    // A visual shove: moves the drawn positions from here along the line,
    // stopping before the first anchor. Targets stay.
    void FakeDeform(Vec3 force, std::span<DeformPoint> gridDeformPoints);
    // One spring step of the drawn position toward the target; writes the vertex.
    void SpringPoint(float zeta, float omega, float dt, std::span<Vec3> verts, const Transform& anchorTransform);
    // Springs this point and up to three behind it in `direction` (not across the hollow).
    void ImpressSpringSim(float zeta, float omega, float dt, Vec3 direction, std::span<Vec3> verts,
                          const Transform& anchorTransform, std::span<DeformPoint> gridDeformPoints, int depth);
    // Holds an impression for one step: clears Impressed and writes the
    // vertices of this point and the ones behind it, without springing.
    void Impress(Vec3 direction, std::span<DeformPoint> gridDeformPoints, std::span<Vec3> verts,
                 const Transform& anchorTransform, int depth);
    // An impression: drawn position = target + force here and on the points
    // behind, as far as `maxDistance` from `center` reaches.
    void InstantDeform(Vec3 force, std::span<DeformPoint> gridDeformPoints, Vec3 center, float maxDistance, int depth);

    // The next point in `direction` (exactly horizontal or vertical), or null
    // at the grid's edge. In the hollow: the first band point across it when
    // `crossHollow`, else null.
    DeformPoint* Next(Vec3 direction, std::span<DeformPoint> gridDeformPoints, bool crossHollow) const;

    IndexPoint2D GridDimensions() const { return _gridDimensions; }
    int GridCellSize() const { return _gridCellSize; }

private:
    // How many points behind the surface an impression reaches, minus two:
    // fine grids carry it four points deep, the coarsest (24) two.
    int ImpressReach() const { return _gridCellSize < 13 ? 2 : 0; }
    void WriteVertex(std::span<Vec3> verts, const Transform& anchorTransform) const;

    IndexPoint2D _gridDimensions;
    int _gridCellSize = 0;
    int _bx = 0;  // band thickness in cells: 24 / cell size, integer division
    int _compactIndex = -1;
};

}  // namespace sq
