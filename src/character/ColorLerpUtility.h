#pragma once
// A one-way colour fade: once started, the drawing's colour moves a fixed
// share of the way to EndColor every frame. A text fades out and goes once
// it is all but clear; a sprite keeps fading and stays.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class Renderer;
class TextRenderer;

class ColorLerpUtility : public Component {
public:
    // ---- designer fields ----
    float LerpSpeed = 0.05f;  // share of the remaining difference per frame (not scaled by the frame time)
    Color EndColor{1, 1, 1, 1};
    bool TargetTextMesh = false;  // fade the object's text instead of its sprite

    // Below this alpha a fading text is gone.
    static constexpr float kGoneAlpha = 0.05f;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFrame() override;

    // ---- operations ----
    void StartLerp() { _canLerp = true; }
    void SetColor(Color c);
    bool Lerping() const { return _canLerp; }

private:
    Renderer* _render = nullptr;
    bool _canLerp = false;
};

}  // namespace sq
