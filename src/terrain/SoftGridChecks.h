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

// The most cells (columns x rows) one soft platform's grid may have: the
// loops that build it walk every cell, so a platform far beyond any level's
// size would take minutes and the memory with it. 3000 x 3000 units at the
// finest cell size.
constexpr double kMaxGridCells = 250000;

// Cells across and up a platform of this size gets (rounded half to even as
// the grid counts them), in doubles: a huge size must not overflow an int.
double GridCells(Vec3 size, float cellSize);

// Why a platform of this size (its scale) cannot hold one cell of the cell
// size across and up, or holds more than kMaxGridCells; the field is "width"
// or "height". Its gridCells counts against the level's limit.
PlacementProblem GridSizeProblem(Vec3 size, float cellSize);

}  // namespace sq::terrain
