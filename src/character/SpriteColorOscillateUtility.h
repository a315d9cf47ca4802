#pragma once
// A drawing whose brightness (or alpha) swings smoothly back and forth: the
// no-dash glow around the blob pulses through it. It works on the colour of
// its object's renderer (a sprite or a mesh), or of its text in text mode.
// It can be held invisible, shown at full glow and flashed.
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class Renderer;
class TextRenderer;

class SpriteColorOscillateUtility : public Component {
public:
    // ---- designer fields ----
    Vec2 ValueRange{0.6f, 1};        // brightness (HSV value) swings between x and y
    float Duration = 1;              // seconds: one swing and back
    bool OscilliateAlpha = false;    // swing the alpha instead of the brightness
    Vec2 AlphaRange{0.3f, 0.8f};     // alpha swings between x and y; y is the fully shown alpha
    bool OscillateTextMesh = false;  // work on the object's text instead

    // A flash holds the swing this long.
    static constexpr float kFlashHold = 2;  // seconds

    // ---- engine calls ----
    void OnFirstFrame() override;
    void OnFrame() override;

    // ---- operations ----
    // lerpUp: held invisible (alpha 0); otherwise shown at AlphaRange.y, the
    // swing resuming from the next frame. The speed is kept for levels.
    void InterpolateAlphaIn(bool lerpUp, float speed);
    // Clear and still until shown again.
    void SetToTransparent();
    // Full alpha at once on this and its chain of first children, the swing held for a moment.
    void FlashAlpha();

    bool CanOscillate() const { return _canOscillate; }
    float Alpha() const;

private:
    void SetUp();
    Color ReadColor() const;
    void WriteColor(Color c);
    Sequence ResumeAfterFlash();

    Renderer* _render = nullptr;
    TextRenderer* _text = nullptr;
    bool _canOscillate = true;
    bool _lerpingIn = false;
    bool _setUp = false;
    float _offset = 0;
    float _goalAlpha = 0;
};

}  // namespace sq
