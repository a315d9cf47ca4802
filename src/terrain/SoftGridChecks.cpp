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
    if (cellSize > 0 && cellSize <= kBandUnits && static_cast<float>(whole) == cellSize && kBandUnits % whole == 0) return {};
    return "cell size " + Number(cellSize) + " does not divide 24";
}

PlacementProblem GridSizeProblem(Vec3 size, float cellSize) {
    if (!CellSizeProblem(cellSize).empty()) return {};
    // Cells across, rounded half to even as the grid counts them (in floats:
    // a huge size must not overflow an int here).
    auto cells = [cellSize](float extent) { return std::nearbyint(extent / cellSize); };
    const bool narrow = !(cells(size.x) >= 1);
    if (!narrow && cells(size.y) >= 1) return {};
    return {narrow ? "width" : "height", "size " + Number(size.x) + " x " + Number(size.y) + " is below half a cell of " +
                                             Number(cellSize)};
}

}  // namespace sq::terrain
