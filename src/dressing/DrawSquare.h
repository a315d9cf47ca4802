#pragma once
// A square-ish mesh of Size with a point in the middle of its right side
// (so that side can be bent), textured corner to corner, in PlayerColor.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class DrawSquare : public Component {
public:
    Vec2 Size{100, 100};  // units
    Color PlayerColor = Color::White();

    void OnCreate() override;
};

}  // namespace sq
