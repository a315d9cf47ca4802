#pragma once
// A key point of an outline with two optional cubic control points. A
// disabled control point always sits on Point, so a curve through disabled
// controls is a straight segment.
#include <string>

#include "platform/Math.h"

namespace sq {

struct BezeirPoint {
    Vec3 Point;
    Vec3 ControlPoint1;
    Vec3 ControlPoint2;
    bool EnableControlPoint1 = false;
    bool EnableControlPoint2 = false;
    bool PropFoldout = false;  // editor display flag only

    BezeirPoint() = default;
    explicit BezeirPoint(Vec3 point) : Point(point), ControlPoint1(point), ControlPoint2(point) {}
    BezeirPoint(float x, float y, float z) : BezeirPoint(Vec3{x, y, z}) {}
    BezeirPoint(Vec3 point, Vec3 control1, Vec3 control2)
        : Point(point), ControlPoint1(control1), ControlPoint2(control2), EnableControlPoint1(true), EnableControlPoint2(true) {}

    // Moves Point; disabled control points follow, enabled ones stay.
    void SetPoint(Vec3 p);
    // Moves Point and the enabled control points by t.
    void TranslateBezeirPoint(Vec3 t);
    void SetControlPointsToOrigin();
    void DisableControlPoint(int index);  // 1 or 2; other values do nothing
    // Enables a control point that was off and places it 0.1 units to the
    // right (1) or left (2) of Point.
    void EnableControlPoint(int index);

    std::string ToString() const;

    // The cubic through Point, its ControlPoint1, next's ControlPoint2 and
    // next's Point at t (0..1); x and y only, z = 0.
    static Vec3 Cubic(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);
};

}  // namespace sq
