#pragma once
// A superellipse |x/a|^n + |y/b|^n = 1 drawn as a filled mesh: round at
// n = 2, squarer as n grows, star-like below 1. Rebuilt every frame, so a
// designer (or an animation) may change a, b and n while it plays.
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class MeshRenderer;

class SuperEllipse : public Component {
public:
    float a = 100;  // units: half width
    float b = 100;  // units: half height
    float n = 2;
    bool DrawVerts = false;

    void OnFirstFrame() override;
    void OnFrame() override;
    const std::vector<Vec3>& Points() const { return _points; }

private:
    void BuildPoints();
    void BuildMesh();

    std::vector<Vec3> _points;
    std::vector<int> _work;
    MeshRenderer* _renderer = nullptr;
};

}  // namespace sq
