/*
 * Turns an outline into a triangle mesh and colours its vertices by height. Rebuild reuses the
 * object's MeshRenderer, so it can be called again after Points change.
 */
#include "dressing/PolygonFill.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/MeshShapes.h"
#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

static const auto kRegistration = ComponentType<PolygonFill>("PolygonFill")
                                      .Field("Points", &PolygonFill::Points)
                                      .Field("TopColor", &PolygonFill::TopColor)
                                      .Field("BottomColor", &PolygonFill::BottomColor);

void PolygonFill::OnCreate() { Rebuild(); }

void PolygonFill::Rebuild() {
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = GetObject().AddComponent<MeshRenderer>();
    Mesh& mesh = renderer->mesh;
    // Cleared before the checks, so an outline with too few points leaves an empty mesh and not
    // the previous shape.
    mesh.Clear();
    if (Points.size() < 3) {
        Log::Warning("PolygonFill on \"" + GetObject().Name() + "\": needs at least 3 points, has " +
                     std::to_string(Points.size()));
        return;
    }
    if (!MeshShapes::FillPolygon(mesh, Points, TopColor)) {
        Log::Warning("PolygonFill on \"" + GetObject().Name() + "\": the outline crosses itself; nothing drawn");
        return;
    }
    float low = mesh.vertices[0].y, high = mesh.vertices[0].y;
    for (const Vec3& v : mesh.vertices) {
        low = std::min(low, v.y);
        high = std::max(high, v.y);
    }
    const float span = high - low;
    mesh.uvs.clear();
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3& v = mesh.vertices[i];
        // With heights from 10 to 30, a vertex at 15 gets 0.25, a quarter of the way from
        // BottomColor to TopColor. A shape with no height takes TopColor, which avoids dividing by
        // zero.
        mesh.colors[i] = Color::Lerp(BottomColor, TopColor, span > 0 ? (v.y - low) / span : 1.0f);
    }
}

}  // namespace sq
