#pragma once
// A list-based mesh assembler: platforms append vertices, texture
// coordinates and triangles, then take a Mesh for their renderer.
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"

namespace sq {

class MeshBuilder {
public:
    std::vector<Vec3> Vertices;
    std::vector<Vec3> Normals;
    std::vector<Vec2> UVs;
    std::vector<int> Indices;  // three per triangle

    void AddTriangle(int index0, int index1, int index2);
    // The vertices and triangles; UVs only when there is one per vertex.
    // (Normals are kept for callers that read them; the renderer has no use for them.)
    Mesh CreateMesh() const;
    // The unit square (0, 0)..(1, 1) as two triangles, the mesh of every
    // plain rectangular platform (its scale is its size).
    Mesh CreateUnitQuadMesh();
    // Appends one vertex of a grid filled row by row; with buildTriangles,
    // the quad between it, its left neighbour and the two points below them.
    // Vertices of the first row (or the first of any row) have nothing below
    // or left of them and add no triangles.
    void BuildQuadForGrid(Vec3 position, Vec2 uv, bool buildTriangles, int vertsPerRow);
};

}  // namespace sq
