#pragma once
// Small pieces the renderer components share; internal to the engine layer.
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq::render_detail {

// Local-to-world as origin plus the images of the unit axes: one hierarchy
// walk per renderer and frame instead of one per vertex. Exact for the
// transforms the engine has (rotation and scale, no shear).
struct Affine2 {
    Vec2 origin, axisX, axisY;
    Vec2 Apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
};

inline Affine2 LocalToWorld(const Transform& t) {
    const Vec2 origin = t.TransformPoint({0, 0, 0}).xy();
    return {origin, t.TransformPoint({1, 0, 0}).xy() - origin, t.TransformPoint({0, 1, 0}).xy() - origin};
}

inline Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The designer fields every renderer shares.
template <class T>
ComponentType<T>& SortingFields(ComponentType<T>& type) {
    return type.Field("SortingLayer", static_cast<std::string T::*>(&Renderer::sortingLayer))
        .Field("SortingOrder", static_cast<int T::*>(&Renderer::sortingOrder))
        .Field("Color", static_cast<Color T::*>(&Renderer::color));
}

}  // namespace sq::render_detail
