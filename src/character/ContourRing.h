#pragma once
// Indices of the blob's contour ring, shared by the mesh, the physics
// contour and its polygon collider. With N samples per side (a = N + 1):
// 4a ring points from the bottom-left corner up the left edge, right along
// the top, down the right edge and back left along the bottom; the mesh adds
// the centre as vertex 4a.
//
//   a ---------- 2a        0 bottom-left, a top-left,
//   |            |         2a top-right, 3a bottom-right;
//   0 ---------- 3a        bottom interior 3a+1 .. 4a-1 (right to left).
namespace sq {

struct ContourRing {
    int N = 1;  // samples per side between the corners

    constexpr explicit ContourRing(int samplesPerSide) : N(samplesPerSide) {}
    constexpr int A() const { return N + 1; }            // points per side
    constexpr int Count() const { return 4 * A(); }      // ring points (L)
    constexpr int VertexCount() const { return Count() + 1; }
    constexpr int Centre() const { return Count(); }
    constexpr int BottomLeft() const { return 0; }
    constexpr int TopLeft() const { return A(); }
    constexpr int TopRight() const { return 2 * A(); }
    constexpr int BottomRight() const { return 3 * A(); }
    constexpr int TriangleCount() const { return VertexCount() - 1; }
};

}  // namespace sq
