// The frame grid: its size from the platform's scale and cell size, its
// deform points, and lookups by grid coordinates.
#include "terrain/MalleablePlatform.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "terrain/SoftGridChecks.h"
#include "terrain/TerrainMath.h"

namespace sq {

namespace {

using terrain::kBandUnits;
using terrain::kDefaultCellSize;

}  // namespace

// ---------------------------------------------------------------- queries

int MalleablePlatform::Index1D(IndexPoint2D i) const {
    // Returns -1 outside the grid, so callers have to test the result before indexing with it.
    if (!ValidIndexPoint(i)) return -1;
    return IndexPoint2D::Get1DIndexII(i, _columnCount, _rowCount, GridCellSize());
}

// Local coordinates span 0 to 1 over the platform, so dividing by the cell size gives the nearest
// grid point: with 8 columns, local x 0.3 is 2.4 cells and rounds to 2. The result is not clamped,
// and positions off the platform give indices outside the grid.
IndexPoint2D MalleablePlatform::GetDeformPointIndex(Vec3 position) const {
    const Vec3 local = GetTransform().InverseTransformPoint(position);
    return {terrain::RoundHalfEven(local.x / _cellWidth), terrain::RoundHalfEven(local.y / _cellHeight)};
}

// The pointer goes into _deformPoints and stays good only until CreateDeformPoints clears and
// refills that vector.
DeformPoint* MalleablePlatform::GetDeformPoint(IndexPoint2D index) {
    const int i = Index1D(index);
    return i >= 0 && i < static_cast<int>(_deformPoints.size()) ? &_deformPoints[static_cast<size_t>(i)] : nullptr;
}

const DeformPoint* MalleablePlatform::GetDeformPoint(IndexPoint2D index) const {
    // The cast lets both overloads share one lookup; the non-const one changes nothing itself.
    return const_cast<MalleablePlatform*>(this)->GetDeformPoint(index);
}

bool MalleablePlatform::ValidIndexPoint(IndexPoint2D i) const {
    // The upper bounds are inclusive because n cells have n + 1 points.
    return 0 <= i.x && i.x <= _columnCount && 0 <= i.y && i.y <= _rowCount;
}

bool MalleablePlatform::ValidIndexPointII(IndexPoint2D i) const {
    // Stricter than ValidIndexPoint: the coordinates must also map to an index within the stored
    // points.
    const int k = Index1D(i);
    return k >= 0 && k < static_cast<int>(_deformPoints.size());
}

bool MalleablePlatform::IsCornerPoint(IndexPoint2D i) const {
    return (i.x == 0 || i.x == _columnCount) && (i.y == 0 || i.y == _rowCount);
}

// ---------------------------------------------------------------- construction

float MalleablePlatform::GridCellSizeFor(Vec3 /*size*/) const { return _gridCellSize; }

// Reports bad settings and carries on. Only the cell size is corrected here; an unsuitable grid
// size is just logged, and CreatePlatform does the adjusting.
void MalleablePlatform::ValidateGrid() {
    const std::string kind(ComponentRegistry::Get().NameOf(*this).empty() ? "MalleablePlatform"
                                                                          : ComponentRegistry::Get().NameOf(*this));
    auto report = [&](const std::string& reason) {
        const std::string level = GetScene().Name().empty() ? std::string() : GetScene().Name() + ".tmj: ";
        Log::Error(level + "object \"" + GetObject().Name() + "\": " + kind + ": " + reason);
    };
    if (std::string problem = terrain::CellSizeProblem(_gridCellSize); !problem.empty()) {
        report(problem + "; using " + std::to_string(kDefaultCellSize));
        _gridCellSize = static_cast<float>(kDefaultCellSize);
    }
    if (PlacementProblem problem = terrain::GridSizeProblem(GetTransform().LossyScale(), _gridCellSize);
        !problem.reason.empty())
        report(problem.reason + (terrain::GridCells(GetTransform().LossyScale(), _gridCellSize) > terrain::kMaxGridCells
                                     ? "; the grid gets bigger cells"
                                     : "; the grid gets one cell across"));
}

// The order matters: validation may replace the cell size read below, the points need the final
// counts and cell sizes, and the collider is built from the points.
void MalleablePlatform::CreatePlatform() {
    ValidateGrid();
    const Vec3 scale = GetTransform().LossyScale();
    const float cs = _gridCellSize;
    // Counts stay in double until they are limited, so a huge scale cannot overflow an int. At
    // least one cell remains in each direction.
    double rows = std::max(1.0, std::nearbyint(static_cast<double>(scale.y) / cs));
    double columns = std::max(1.0, std::nearbyint(static_cast<double>(scale.x) / cs));
    // Beyond the limit (reported above) the cells stretch so the grid keeps to it.
    if (!(rows * columns <= terrain::kMaxGridCells)) {
        // Scaling both counts by the root keeps their proportions: for a limit of 100, a 40 by 10
        // grid shrinks by 0.5 to 20 by 5. The small addition stops rounding error from flooring a
        // whole result one too low.
        const double shrink = std::sqrt(terrain::kMaxGridCells / (rows * columns));
        rows = std::clamp(std::floor(rows * shrink + 1e-6), 1.0, terrain::kMaxGridCells);
        // Raising rows to 1 can leave too many columns, hence the second cap. For a limit of 100,
        // 1 by 400 first gives 1 by 200, then 1 by 100.
        columns = std::clamp(std::floor(columns * shrink + 1e-6), 1.0, std::floor(terrain::kMaxGridCells / rows));
    }
    _rowCount = static_cast<int>(rows);
    _columnCount = static_cast<int>(columns);
    _cellWidth = 1.0f / static_cast<float>(_columnCount);
    _cellHeight = 1.0f / static_cast<float>(_rowCount);
    _rowsInCell = terrain::RoundHalfEven(static_cast<float>(kBandUnits) / cs);
    _gridDimensions = IndexPoint2D(_columnCount, _rowCount);
    CreateDeformPoints();
    CreateCollider();
}

void MalleablePlatform::CreateDeformPoints() {
    _deformPoints.clear();
    const Transform& t = GetTransform();
    _pointsOrigin = t.Position();
    const int R = _rowsInCell, nc = _columnCount, nr = _rowCount;
    for (int y = 0; y <= nr; ++y)
        for (int x = 0; x <= nc; ++x) {
            // Points deeper than the band are not stored. With R = 2 on an 8 by 8 grid, x and y
            // from 3 to 5 are skipped, leaving 72 of 81 points. Index1D has to follow this same
            // row-by-row order.
            if (R < x && x < nc - R && R < y && y < nr - R) continue;
            const Vec3 world = t.TransformPoint({static_cast<float>(x) * _cellWidth, static_cast<float>(y) * _cellHeight, 0});
            _deformPoints.emplace_back(x, y, world, _gridDimensions, GridCellSize());
        }
}

}  // namespace sq
