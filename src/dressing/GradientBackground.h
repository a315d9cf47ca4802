#pragma once
// The sky behind a level: a full-view gradient from topColor at the top to
// bottomColor at the bottom, drawn behind everything else in screen space,
// so it never lags or shows an edge however the camera moves.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class MeshRenderer;

class GradientBackground : public Component {
public:
    // The sky of world 1..5 from its palette; 0: the scene's world (world 1
    // outside world scenes); -1: topColor and bottomColor as set.
    int World = 0;
    Color topColor{0.25f, 0.45f, 0.85f, 1};
    Color bottomColor = Color::White();
    int gradientLayer = 7;  // kept for scenes that name it; 0 .. 31
    Color horizonGlow{1, 1, 1, 0};  // a band of light a third of the way up (alpha 0: none)

    void OnCreate() override;
    void OnAfterFrame() override;

    // The colour at height t (0 bottom, 1 top).
    Color ColorAt(float t) const;

private:
    MeshRenderer* plane_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace sq
