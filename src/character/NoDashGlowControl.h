#pragma once
// The glow around the blob that says "no dashing here": shown and pulsing
// while the blob is in a no-dash zone, hidden otherwise. Sits on a child of
// the player with a renderer and a SpriteColorOscillateUtility; the player's
// Glow operation drives it.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class MeshRenderer;
class SpriteColorOscillateUtility;

class NoDashGlowControl : public Component {
public:
    // ---- designer fields ----
    Color GlowColor{0.72f, 0.6f, 1, 1};
    float Radius = 70;  // units from the blob's centre to where the glow fades out

    // ---- engine calls ----
    void OnFirstFrame() override;

    // ---- operations ----
    // Shows (pulsing from the next frame) or hides the glow, and centres it on the blob.
    void Glow(bool turnOn);
    // The world's colour for the glow; it hides the glow (still counted as on).
    void SetColor(Color c);
    bool IsOn() const { return _isOn; }

private:
    void SetUp();
    void BuildGlow();

    SpriteColorOscillateUtility* _oscillate = nullptr;
    MeshRenderer* _renderer = nullptr;
    bool _isOn = false;
    bool _setUp = false;
};

}  // namespace sq
