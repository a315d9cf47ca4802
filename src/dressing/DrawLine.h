#pragma once
// A line renderer drawn along one cubic Bézier curve.
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class LineRenderer;

class DrawLine : public Component {
public:
    Vec3 BeginPoint{}, ControlPoint1{}, ControlPoint2{}, EndPoint{};
    int NumVertices = 20;
    std::string LineSortingLayer = "Foreground";
    int LineSortingOrder = 2;

    void OnCreate() override;
    // Points of `line` along the curve, each moved by `offset` (x and y).
    void Draw(LineRenderer& line, Vec3 offset) const;
    void UseWorldSpace(bool use);

private:
    LineRenderer* Line = nullptr;
};

}  // namespace sq
