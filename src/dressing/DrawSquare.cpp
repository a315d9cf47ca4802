/*
 * Builds a five-point mesh once, when the object is created, on a mesh renderer it finds or adds;
 * a later change of Size or PlayerColor does not reach the mesh from here.
 */
#include "dressing/DrawSquare.h"

#include <vector>

#include "core/Triangulator.h"
#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

void DrawSquare::OnCreate() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = GetObject().AddComponent<MeshRenderer>();
    const float w = Size.x, h = Size.y;
    // The outline in order, from the object's origin toward +x and +y for a positive Size. The uvs
    // below pair with it index by index.
    const std::vector<Vec3> points = {{0, 0, 0}, {0, h, 0}, {w, h, 0}, {w, h / 2, 0}, {w, 0, 0}};
    Mesh& m = renderer->mesh;
    m.Clear();
    m.vertices = points;
    m.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0.5f}, {1, 0}};
    m.triangles = Triangulator(points).Triangulate();
    renderer->color = PlayerColor;
}

namespace {
const bool kDrawSquareRegistration = [] {
    ComponentType<DrawSquare>("DrawSquare")
        .Field("Size", &DrawSquare::Size)
        .Field("PlayerColor", &DrawSquare::PlayerColor);
    return true;
}();
}  // namespace

}  // namespace sq
