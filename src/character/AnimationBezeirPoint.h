#pragma once
// The animated form of one of the blob's four key points: the point and its
// two control points, each an AnimationPoint shared with the animation.
// Copies share the same three points.
#include <memory>

#include "core/AnimationPoint.h"

namespace sq {

struct AnimationBezeirPoint {
    std::shared_ptr<AnimationPoint> Point;
    std::shared_ptr<AnimationPoint> ControlPoint1;
    std::shared_ptr<AnimationPoint> ControlPoint2;

    AnimationBezeirPoint() : AnimationBezeirPoint(Vec3{}) {}
    explicit AnimationBezeirPoint(Vec3 p) : AnimationBezeirPoint(p, p, p) {}
    AnimationBezeirPoint(Vec3 p, Vec3 c1, Vec3 c2)
        : Point(std::make_shared<AnimationPoint>(p)),
          ControlPoint1(std::make_shared<AnimationPoint>(c1)),
          ControlPoint2(std::make_shared<AnimationPoint>(c2)) {}

    void SetStaticPositions(Vec3 pos) {
        Point->StaticPosition = pos;
        ControlPoint1->StaticPosition = pos;
        ControlPoint2->StaticPosition = pos;
    }
    void SetAnimationPositions(Vec3 pos) {
        Point->AnimationPosition = pos;
        ControlPoint1->AnimationPosition = pos;
        ControlPoint2->AnimationPosition = pos;
    }
};

}  // namespace sq
