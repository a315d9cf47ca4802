#pragma once
// What a soft platform's grid needs of its designer values. The level
// reader refuses what these refuse (through the field's setter and the
// platform's placement check), and a platform made in code logs the same
// words and repairs the value, so a bad grid is never built.
#include <string>

#include "platform/Math.h"
#include "platform/Registry.h"

namespace sq::terrain {

// The band the grid keeps along every edge, in world units; its depth in
// cells is 24 / cell size, so only cell sizes that divide 24 give a band
// that the compact index and the row count agree on.
constexpr int kBandUnits = 24;
constexpr int kDefaultCellSize = 6;

// Why a cell size cannot make the grid; empty when it can.
std::string CellSizeProblem(float cellSize);

// Why a platform of this size (its scale) cannot hold one cell of the
// cell size across and up; the field is "width" or "height".
PlacementProblem GridSizeProblem(Vec3 size, float cellSize);

}  // namespace sq::terrain
