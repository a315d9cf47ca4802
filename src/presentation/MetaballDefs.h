#pragma once
// The marching-squares tables of the metaball surfaces: for each of the 16
// cases (which of a cell's four samples are inside), the points of its
// filled part in the cell's own square (-1..1) and the triangles over them.
// A point's code says where it lies: -1 a corner, used as it is; 0 the top
// edge, 1 the right, 2 the bottom, 3 the left, whose free coordinate is
// placed where the field crosses 1 along that edge.
#include <array>
#include <span>

namespace sq {

struct MetaballPoint {
    float x, y;
    int code;
};

struct MetaballDefs {
    // Case bits: 1 lower-left (the cell's own sample), 2 lower-right,
    // 4 upper-right, 8 upper-left.
    static std::span<const MetaballPoint> Points(int cell);
    static std::span<const int> Triangles(int cell);
    // Most triangles a case has (cases 7, 11, 13, 14).
    static constexpr int kMaxTriangles = 3;
};

}  // namespace sq
