/*
 * Samples the curve as a ring of points from a, b and n, then copies the ring into the object's
 * mesh and triangulates it. BuildPoints must run before BuildMesh, which reads what it left in
 * _points.
 */
#include "dressing/SuperEllipse.h"

#include <cmath>

#include "core/Triangulator.h"
#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

// Angle step of the outline, radians.
static constexpr float kStep = 0.1f;

void SuperEllipse::OnFirstFrame() {
    _renderer = GetComponent<MeshRenderer>();
    if (!_renderer) _renderer = GetObject().AddComponent<MeshRenderer>();
    BuildPoints();
    BuildMesh();
}

void SuperEllipse::OnFrame() {
    if (!_renderer) return;
    BuildPoints();
    BuildMesh();
}

void SuperEllipse::BuildPoints() {
    _points.clear();
    // At n = 2 the exponent is 1, a plain ellipse; n = 0 falls back to 1 instead of dividing by
    // zero.
    const float e = n != 0 ? 2 / n : 1;
    // The sign is kept apart because pow of a negative base with a fractional exponent is NaN: at
    // n = 4, -0.25 becomes -0.5.
    auto signedPow = [e](float v) { return (v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f)) * std::pow(std::fabs(v), e); };
    for (int i = 0; static_cast<float>(i) * kStep < 2 * kPi; ++i) {
        const float t = static_cast<float>(i) * kStep;
        _points.push_back({a * signedPow(std::cos(t)), b * signedPow(std::sin(t)), 0});
    }
}

void SuperEllipse::BuildMesh() {
    Mesh& m = _renderer->mesh;
    m.vertices = _points;  // same count every frame: no allocation
    Triangulator(_points).Triangulate(m.triangles, _work);
}

static const auto kSuperEllipseRegistration = ComponentType<SuperEllipse>("SuperEllipse")
                                                  .Field("a", &SuperEllipse::a)
                                                  .Field("b", &SuperEllipse::b)
                                                  .Field("n", &SuperEllipse::n)
                                                  .Field("DrawVerts", &SuperEllipse::DrawVerts);

}  // namespace sq
