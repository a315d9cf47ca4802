// The collider outline: the grid's edge points, clockwise from the
// bottom-left corner, from the drawn positions or the targets.
#include "terrain/MalleablePlatform.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Collider.h"

namespace sq {

// Converts the stored local outline to world space, replacing whatever out held.
void MalleablePlatform::WorldOutline(std::vector<Vec2>& out) const {
    out.clear();
    const Transform& t = GetTransform();
    for (Vec2 p : _colliderPositions) out.push_back(t.TransformPoint(Vec3(p)).xy());
}

void MalleablePlatform::CreateCollider() {
    _polygonCollider = GetComponent<PolygonCollider>();
    if (!_polygonCollider) _polygonCollider = GetObject().AddComponent<PolygonCollider>();
    // One slot per edge point with corners counted once: a grid of 4 columns and 3 rows needs 14.
    const size_t count = 2 * (static_cast<size_t>(_columnCount) + static_cast<size_t>(_rowCount));
    _colliderPositions.assign(count, Vec2{});
    // A slot left at -1 has no deform point behind it, and the update methods skip it.
    _colliderIndices.assign(count, -1);
    InitializeColliderPoints();
}

void MalleablePlatform::InitializeColliderPoints() {
    const int nc = _columnCount, nr = _rowCount;
    int c = 0;
    // Each later loop starts past the corner the previous one ended on, and the last stops before
    // column 0, so no corner appears twice.
    for (int y = 0; y <= nr; ++y) SetUpColliderPoints(Index1D(0, y), c++);
    for (int x = 1; x <= nc; ++x) SetUpColliderPoints(Index1D(x, nr), c++);
    for (int y = nr - 1; y >= 0; --y) SetUpColliderPoints(Index1D(nc, y), c++);
    for (int x = nc - 1; x >= 1; --x) SetUpColliderPoints(Index1D(x, 0), c++);
    _polygonCollider->SetPoints(_colliderPositions);
}

// Links slot c to a deform point so later updates can refresh it without walking the grid again.
// Either index out of range leaves the slot as it was.
void MalleablePlatform::SetUpColliderPoints(int index, int c) {
    if (index < 0 || index >= static_cast<int>(_deformPoints.size())) return;
    if (c < 0 || c >= static_cast<int>(_colliderPositions.size())) return;
    DeformPoint& p = _deformPoints[static_cast<size_t>(index)];
    _colliderIndices[static_cast<size_t>(c)] = index;
    p.IsColliderPoint = true;
    _colliderPositions[static_cast<size_t>(c)] = GetTransform().InverseTransformPoint(p.AnimationPosition()).xy();
}

// Follows the animated positions, so the collider matches what is drawn. The slot order never
// changes here, only the coordinates.
void MalleablePlatform::UpdateCollider() {
    const Transform& t = GetTransform();
    for (size_t c = 0; c < _colliderIndices.size(); ++c) {
        const int i = _colliderIndices[c];
        if (i >= 0) _colliderPositions[c] = t.InverseTransformPoint(_deformPoints[static_cast<size_t>(i)].AnimationPosition()).xy();
    }
    if (_polygonCollider) _polygonCollider->SetPoints(_colliderPositions);
}

// Uses the static positions instead, which puts the collider at its target shape without waiting
// for the animation.
void MalleablePlatform::InstantUpdateCollider() {
    const Transform& t = GetTransform();
    for (size_t c = 0; c < _colliderIndices.size(); ++c) {
        const int i = _colliderIndices[c];
        if (i >= 0) _colliderPositions[c] = t.InverseTransformPoint(_deformPoints[static_cast<size_t>(i)].StaticPosition()).xy();
    }
    if (_polygonCollider) _polygonCollider->SetPoints(_colliderPositions);
}

}  // namespace sq
