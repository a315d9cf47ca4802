/*
 * Samples a cubic curve into the points of a line renderer. OnCreate finds or adds the renderer,
 * sets its sorting and draws once with no offset. Draw is const and writes only to the line it is
 * given, so the same curve can also be drawn, shifted, into another renderer.
 */
#include "dressing/DrawLine.h"

#include <algorithm>

#include "core/BezeirPoint.h"
#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

void DrawLine::OnCreate() {
    Line = GetComponent<LineRenderer>();
    if (!Line) Line = GetObject().AddComponent<LineRenderer>();
    Line->sortingLayer = LineSortingLayer;
    Line->sortingOrder = LineSortingOrder;
    Line->points.assign(static_cast<size_t>(std::max(NumVertices, 2)), Vec3{});
    Draw(*Line, {});
}

void DrawLine::Draw(LineRenderer& line, Vec3 offset) const {
    // At least two points, so the division by n - 1 below is never by zero and the line has both
    // its ends.
    const int n = std::max(NumVertices, 2);
    line.points.resize(static_cast<size_t>(n));
    const Vec3 o{offset.x, offset.y, 0};
    for (int i = 0; i < n; ++i) {
        // t covers 0 to 1 inclusive: with 20 points the step is 1/19, and i = 19 gives exactly 1.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        Vec3 p = BezeirPoint::Cubic(BeginPoint + o, ControlPoint1 + o, ControlPoint2 + o, EndPoint + o, t);
        p.z = 0;
        line.points[static_cast<size_t>(i)] = p;
    }
}

void DrawLine::UseWorldSpace(bool use) {
    if (Line) Line->useWorldSpace = use;
}

namespace {
const bool kDrawLineRegistration = [] {
    ComponentType<DrawLine>("DrawLine")
        .Field("BeginPoint", &DrawLine::BeginPoint)
        .Field("ControlPoint1", &DrawLine::ControlPoint1)
        .Field("ControlPoint2", &DrawLine::ControlPoint2)
        .Field("EndPoint", &DrawLine::EndPoint)
        .Field("NumVertices", &DrawLine::NumVertices)
        .Field("LineSortingLayer", &DrawLine::LineSortingLayer)
        .Field("LineSortingOrder", &DrawLine::LineSortingOrder);
    return true;
}();
}  // namespace

}  // namespace sq
