/*
 * Fades a sprite's alpha, and optionally its brightness, along a wave, with a flash that
 * interrupts it. Both the wave and the flash go through Set, which stores the current levels and
 * writes the colour to the sprite and its material. FlashAlpha jumps to full and OnFrame then
 * eases the levels toward AlphaRange.y before the wave takes over again.
 */
#include "dressing/RendererAlphaOscilliateUtility.h"

#include <algorithm>

#include "core/UtilityFunctions.h"
#include "dressing/DressingRandom.h"
#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

namespace {
constexpr float kValueDown = 0.075f, kAlphaDown = 0.05f;  // shares per frame after a flash
constexpr float kSettled = 1.05f;                          // of the low end: the flash is over
}  // namespace

void RendererAlphaOscilliateUtility::OnCreate() { GetObject().SetCosmetic(true); }

void RendererAlphaOscilliateUtility::OnFirstFrame() {
    _render = GetComponent<SpriteRenderer>();
    // Set scales this stored colour each time; scaling the sprite's current colour would compound
    // from frame to frame.
    if (_render) base_ = _render->color;
    if (_render && _render->material.colors.count("_TintColor")) {
        Color tint = _render->material.GetColor("_TintColor");
        tint.a = AlphaRange.x;
        _render->material.SetColor("_TintColor", tint);
    }
    if (RandomiseOffset) _offset = DressingRandom(GetObject(), 10).Range(0.0f, 1.0f);
}

void RendererAlphaOscilliateUtility::Set(float value, float alpha) {
    // Stored before the renderer check, so CurrentAlpha also works without a sprite.
    value_ = value;
    alpha_ = alpha;
    if (!_render) return;
    // The brightest channel is brought to `value` and the others keep their proportion: (0.5,
    // 0.25, 0) at value 1 becomes (1, 0.5, 0). The small floor prevents a division by zero for
    // black.
    const float max = std::max({base_.r, base_.g, base_.b, 1e-4f});
    const float k = OscillateValue ? value / max : 1.0f;
    const Color c{base_.r * k, base_.g * k, base_.b * k, alpha};
    _render->color = c;
    _render->material.SetColor("_TintColor", c);
}

float RendererAlphaOscilliateUtility::CurrentAlpha() const { return alpha_; }

void RendererAlphaOscilliateUtility::FlashAlpha() {
    // With CanOscillate off, OnFrame does not run the fade and the sprite stays at full.
    Set(1, 1);
    _lerpDown = true;
}

void RendererAlphaOscilliateUtility::OnFrame() {
    if (!CanOscillate) return;
    if (_lerpDown) {
        const float value = value_ + (AlphaRange.y - value_) * kValueDown;
        const float alpha = alpha_ + (AlphaRange.y - alpha_) * kAlphaDown;
        Set(value, alpha);
        // The easing only approaches its target, so a margin has to end it: with AlphaRange.y at
        // 0.5 alpha goes 1, 0.975, 0.951 and the flash is over at 0.525, after 59 frames.
        if (alpha <= kSettled * AlphaRange.y) {
            _lerpDown = false;
            // Replaces the offset chosen on the first frame, random or not, for the rest of the
            // run.
            _offset = 1;
        }
        return;
    }
    const float w = UtilityFunctions::BobWave(GetTime(), AlphaRange.x, AlphaRange.y, OscilliateDuration, _offset);
    Set(OscillateValue ? w : value_, w);
}

namespace {
const bool kAlphaOscillateRegistration = [] {
    ComponentType<RendererAlphaOscilliateUtility>("RendererAlphaOscilliateUtility")
        .Field("AlphaRange", &RendererAlphaOscilliateUtility::AlphaRange)
        .Field("OscilliateDuration", &RendererAlphaOscilliateUtility::OscilliateDuration)
        .Field("CanOscillate", &RendererAlphaOscilliateUtility::CanOscillate)
        .Field("OscillateValue", &RendererAlphaOscilliateUtility::OscillateValue)
        .Field("RandomiseOffset", &RendererAlphaOscilliateUtility::RandomiseOffset);
    return true;
}();
}  // namespace

}  // namespace sq
