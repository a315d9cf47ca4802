#pragma once
// Integer grid index of a soft-terrain point. A platform grid of nc columns
// and nr rows of cells has (nc + 1) x (nr + 1) points: x runs 0..nc, y 0..nr.
#include <cstdint>
#include <string>

#include "platform/Math.h"

namespace sq {

struct IndexPoint2D {
    int32_t x = 0;  // column
    int32_t y = 0;  // row

    constexpr IndexPoint2D() = default;
    constexpr IndexPoint2D(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    // Truncates toward zero and drops z.
    explicit IndexPoint2D(Vec3 v) : x(static_cast<int32_t>(v.x)), y(static_cast<int32_t>(v.y)) {}

    static const IndexPoint2D North;  // (0, 1)
    static const IndexPoint2D South;  // (0, -1)
    static const IndexPoint2D East;   // (1, 0)
    static const IndexPoint2D West;   // (-1, 0)

    constexpr IndexPoint2D operator+(IndexPoint2D o) const { return {x + o.x, y + o.y}; }
    constexpr IndexPoint2D operator-(IndexPoint2D o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const IndexPoint2D&) const = default;
    explicit operator Vec3() const { return {static_cast<float>(x), static_cast<float>(y), 0.0f}; }

    // "IndexPoint2D (x, y)".
    std::string ToString() const;

    // Row-major index over every point of the grid.
    static int Get1DIndex(int x, int y, int nc);
    static int Get1DIndex(IndexPoint2D p, int nc) { return Get1DIndex(p.x, p.y, nc); }

    // Index into the compact store that keeps only a band of points along the
    // grid's edges, k = 24 / cellSize points deep; interior points give -1.
    // The stored indices run 0..count-1 without gaps, in row-major order.
    static int Get1DIndexII(int x, int y, int nc, int nr, int cellSize);
    static int Get1DIndexII(IndexPoint2D p, int nc, int nr, int cellSize) { return Get1DIndexII(p.x, p.y, nc, nr, cellSize); }
};

}  // namespace sq
