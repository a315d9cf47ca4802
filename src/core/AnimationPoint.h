#pragma once
// One animated point, shared (std::shared_ptr) between the component that
// owns it and the spring step that moves it.
#include "platform/Math.h"

namespace sq {

struct AnimationPoint {
    Vec3 OriginalPosition;   // as authored
    Vec3 AnimationPosition;  // current sprung position
    Vec3 StaticPosition;     // rest target
    Vec3 BendyPosition;      // secondary target of the character animation
    Vec3 SpringVelocity;     // the spring's velocity state

    AnimationPoint() = default;
    explicit AnimationPoint(Vec3 v) : OriginalPosition(v), AnimationPosition(v), StaticPosition(v) {}
    AnimationPoint(Vec3 authored, Vec3 staticPosition, Vec3 animationPosition)
        : OriginalPosition(authored), AnimationPosition(animationPosition), StaticPosition(staticPosition) {}
};

}  // namespace sq
