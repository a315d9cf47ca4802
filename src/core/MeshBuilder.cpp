#include "core/MeshBuilder.h"

namespace sq {

void MeshBuilder::AddTriangle(int index0, int index1, int index2) {
    Indices.push_back(index0);
    Indices.push_back(index1);
    Indices.push_back(index2);
}

Mesh MeshBuilder::CreateMesh() const {
    Mesh mesh;
    mesh.vertices = Vertices;
    mesh.triangles = Indices;
    if (UVs.size() == Vertices.size()) mesh.uvs = UVs;
    return mesh;
}

Mesh MeshBuilder::CreateUnitQuadMesh() {
    const int base = static_cast<int>(Vertices.size());
    const Vec3 corners[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    for (const Vec3& c : corners) {
        Vertices.push_back(c);
        UVs.push_back({c.x, c.y});
        Normals.push_back({0, 1, 0});
    }
    AddTriangle(base + 0, base + 1, base + 2);
    AddTriangle(base + 0, base + 2, base + 3);
    return CreateMesh();
}

void MeshBuilder::BuildQuadForGrid(Vec3 position, Vec2 uv, bool buildTriangles, int vertsPerRow) {
    Vertices.push_back(position);
    UVs.push_back(uv);
    if (!buildTriangles) return;
    const int n = static_cast<int>(Vertices.size());
    const int b = n - 1 - vertsPerRow;
    // b - 1 is the point below-left; on the first row it does not exist and
    // the quad would index before the start of the list.
    if (b - 1 < 0 || n < 2) return;
    AddTriangle(n - 1, b, n - 2);
    AddTriangle(b, b - 1, n - 2);
}

}  // namespace sq
