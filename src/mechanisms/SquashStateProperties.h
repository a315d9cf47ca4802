#pragma once
// The blob in one of its squash shapes: its size and how it moves, jumps and
// dashes while in that shape.
#include "core/Enums.h"
#include "platform/Math.h"

namespace sq {

struct SquashStateProperties {
    SHAPE Shape = SHAPE::Normal;
    Vec2 Size{72, 48};  // units: width and height of the rest rectangle
    float JumpHeightModifier = 1;
    float MovementSpeedModifier = 1;
    float HorizontalDashSpeedModifier = 1;
    float VerticalDashSpeedModifier = 1;
    float VerticalDashDistance = 200;    // units
    float HorizontalDashDistance = 220;  // units
};

}  // namespace sq
