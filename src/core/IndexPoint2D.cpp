#include "core/IndexPoint2D.h"

namespace sq {

const IndexPoint2D IndexPoint2D::North{0, 1};
const IndexPoint2D IndexPoint2D::South{0, -1};
const IndexPoint2D IndexPoint2D::East{1, 0};
const IndexPoint2D IndexPoint2D::West{-1, 0};

// How deep the stored border band reaches, in world units: deform points
// farther inside a platform than this never move, so they are not stored.
static constexpr int kBandDepthUnits = 24;

std::string IndexPoint2D::ToString() const {
    return "IndexPoint2D (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

int IndexPoint2D::Get1DIndex(int x, int y, int nc) { return x + y * (nc + 1); }

int IndexPoint2D::Get1DIndexII(int x, int y, int nc, int nr, int cellSize) {
    // A cell size of zero or less would divide by zero; such a grid stores
    // every point, the same as a grid without interior.
    if (cellSize <= 0) return Get1DIndex(x, y, nc);
    const int k = kBandDepthUnits / cellSize;
    if (k < x && x < nc - k && k < y && y < nr - k) return -1;

    const int a = k + 1;
    const int b = (nr + 1) - 2 * a;  // rows that hold interior points
    const int w = (nc + 1) - 2 * a;  // interior points in each such row
    const int i = y * (nc + 1) + x;
    if (b < 1 || i <= a * (nc + 1) + k || w < 1) return i;
    if (y < nr - k) {
        // Rows of interior points wholly before this point, plus this row's
        // gap when the point lies right of it.
        const int c = (y > a && x <= k) ? 1 : 0;
        return i - w * ((y - k) - c);
    }
    return i - b * w;
}

}  // namespace sq
