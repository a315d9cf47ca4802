/*
 * Judges whether a platform's size and cell size can make a grid, and words the refusal for a
 * designer. CellSizeProblem gates GridSizeProblem, which then caps and reports the total from
 * GridCells. No state is kept.
 */
#include "terrain/SoftGridChecks.h"

#include <cmath>
#include <cstdio>

namespace sq::terrain {

namespace {
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}
}  // namespace

std::string CellSizeProblem(float cellSize) {
    const int whole = static_cast<int>(cellSize);
    // Order matters: 0.5 truncates to 0 and fails the equality, so the modulo never divides by
    // zero.
    if (cellSize > 0 && cellSize <= kBandUnits && static_cast<float>(whole) == cellSize && kBandUnits % whole == 0) return {};
    return "cell size " + Number(cellSize) + " does not divide 24";
}

double GridCells(Vec3 size, float cellSize) {
    auto cells = [cellSize](float extent) { return std::nearbyint(static_cast<double>(extent) / cellSize); };
    return cells(size.x) * cells(size.y);
}

PlacementProblem GridSizeProblem(Vec3 size, float cellSize) {
    // Leaves a bad cell size to its own check and keeps zero out of the divisions.
    if (!CellSizeProblem(cellSize).empty()) return {};
    auto cells = [cellSize](float extent) { return std::nearbyint(static_cast<double>(extent) / cellSize); };
    // Negated so that a NaN size is refused too; at cell size 6, 3 units round to 0 cells and
    // fail.
    const bool narrow = !(cells(size.x) >= 1);
    if (narrow || !(cells(size.y) >= 1))
        return {narrow ? "width" : "height",
                "size " + Number(size.x) + " x " + Number(size.y) + " is below half a cell of " + Number(cellSize)};
    const double total = GridCells(size, cellSize);
    if (total > kMaxGridCells)
        return {cells(size.x) >= cells(size.y) ? "width" : "height",
                "size " + Number(size.x) + " x " + Number(size.y) + " makes " + Number(static_cast<float>(total)) +
                    " cells of " + Number(cellSize) + ", more than " + Number(static_cast<float>(kMaxGridCells))};
    PlacementProblem fits;
    fits.gridCells = total;
    return fits;
}

}  // namespace sq::terrain
