#pragma once
// The alpha of a glow: every sprite of the object and its children set at
// once, or faded from one alpha to another after a wait.
#include <vector>

#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class SpriteRenderer;

class GlowController : public Component {
public:
    float Alpha = 1;

    void OnCreate() override;
    void OnFirstFrame() override;

    void SetAlpha(float a);
    void AnimateAlpha(float from, float to, float time, float waitTime);

private:
    void Collect();
    void Apply();
    Sequence Fade(float from, float to, float time, float waitTime);

    std::vector<Weak<SpriteRenderer>> _glowRenderers;
};

}  // namespace sq
