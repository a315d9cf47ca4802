#pragma once
// A copy that fades out over FadeTime and then goes (or, kept for reuse,
// hides): the blob's motion-blur copies and other short-lived ghosts.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class Renderer;
class LineRenderer;

class FadeDestroyUtility : public Component {
public:
    // ---- designer fields ----
    float FadeTime = 0.3f;       // seconds
    Color ColorTint = Color::White();
    bool FadeFastAtEnd = false;  // a last quick fade instead of vanishing at once
    bool SetChildren = false;    // tint the children's renderers too
    bool DestroyWhenFaded = true;  // false: the copy hides and waits to be used again

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // ---- operations ----
    void SetupTime(float time);
    // The copy starts at alpha 1 - alpha in `colour`.
    void SetupAlphaOffset(float alpha, Color colour);
    bool Faded() const { return faded_; }
    float Alpha() const { return ColorTint.a; }

private:
    void Apply(float alpha);

    float _curTime = 0;
    float _alphaOffsetPerc = 0;
    bool faded_ = false;
    Renderer* _render = nullptr;
    LineRenderer* _line = nullptr;
};

}  // namespace sq
