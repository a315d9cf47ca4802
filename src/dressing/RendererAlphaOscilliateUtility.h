#pragma once
// A sprite whose alpha (and, if asked, brightness) swings between two
// values, and that can flash to full and ease back down.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class SpriteRenderer;

class RendererAlphaOscilliateUtility : public Component {
public:
    Vec2 AlphaRange{0.3f, 1};
    float OscilliateDuration = 1;  // seconds
    bool CanOscillate = true;
    bool OscillateValue = false;   // the brightness swings with the alpha
    bool RandomiseOffset = true;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void FlashAlpha();
    float CurrentAlpha() const;

private:
    void Set(float value, float alpha);

    SpriteRenderer* _render = nullptr;
    Color base_{1, 1, 1, 1};
    float _offset = 0;
    bool _lerpDown = false;
    float value_ = 1, alpha_ = 1;
};

}  // namespace sq
