/*
 * Edits a key point while keeping each disabled control on it, and evaluates the cubic between two
 * key points.
 */
#include "core/BezeirPoint.h"

namespace sq {

// How far a newly enabled control point sits from its key point, in units:
// close enough not to bend the outline until a designer drags it.
static constexpr float kNewControlOffset = 0.1f;

void BezeirPoint::SetPoint(Vec3 p) {
    Point = p;
    if (!EnableControlPoint1) ControlPoint1 = p;
    if (!EnableControlPoint2) ControlPoint2 = p;
}

void BezeirPoint::TranslateBezeirPoint(Vec3 t) {
    Point += t;
    // Point has already moved, so a disabled control takes its new place.
    ControlPoint1 = EnableControlPoint1 ? ControlPoint1 + t : Point;
    ControlPoint2 = EnableControlPoint2 ? ControlPoint2 + t : Point;
}

// The enable flags stay as they are.
void BezeirPoint::SetControlPointsToOrigin() {
    ControlPoint1 = Point;
    ControlPoint2 = Point;
}

void BezeirPoint::DisableControlPoint(int index) {
    if (index == 1) {
        EnableControlPoint1 = false;
        ControlPoint1 = Point;
    } else if (index == 2) {
        EnableControlPoint2 = false;
        ControlPoint2 = Point;
    }
}

void BezeirPoint::EnableControlPoint(int index) {
    // Enabling a control that is already on does nothing, so its placement is kept.
    if (index == 1 && !EnableControlPoint1) {
        EnableControlPoint1 = true;
        ControlPoint1 = Point + Vec3{1, 0, 0} * kNewControlOffset;
    } else if (index == 2 && !EnableControlPoint2) {
        EnableControlPoint2 = true;
        ControlPoint2 = Point + Vec3{-1, 0, 0} * kNewControlOffset;
    }
}

std::string BezeirPoint::ToString() const {
    return "Point: " + Point.ToString() + "\nControlPoint1: " + ControlPoint1.ToString() +
           "\nControlPoint2: " + ControlPoint2.ToString();
}

// At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8. With both controls on their end points the
// path is straight but not even in speed: from x = 0 to 8, t = 0.25 gives 1.25, not 2.
Vec3 BezeirPoint::Cubic(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float u = 1.0f - t;
    const float b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return {b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y, 0.0f};
}

}  // namespace sq
