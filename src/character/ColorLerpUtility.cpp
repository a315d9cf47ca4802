/*
 * Eases a text's or renderer's colour towards EndColor frame by frame while _canLerp is set, and
 * destroys a text's object once it has nearly faded out.
 */
#include "character/ColorLerpUtility.h"

#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

namespace {
Color LerpColor(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace

void ColorLerpUtility::OnCreate() {
    if (!TargetTextMesh) _render = GetComponent<SpriteRenderer>();
    // Fallback when there is no sprite renderer, and the only lookup made when TargetTextMesh is
    // set.
    if (!_render) _render = GetComponent<Renderer>();
}

void ColorLerpUtility::OnFrame() {
    if (!_canLerp) return;
    if (TargetTextMesh) {
        auto* text = GetComponent<TextRenderer>();
        if (!text) return;
        // LerpSpeed is the share of the remaining gap closed per frame: at 0.1, alpha going from 1
        // to 0 passes 0.9, then 0.81.
        text->color = LerpColor(text->color, EndColor, LerpSpeed);
        if (text->color.a < kGoneAlpha) GetScene().Destroy(&GetObject());
        return;
    }
    if (_render) _render->color = LerpColor(_render->color, EndColor, LerpSpeed);
}

void ColorLerpUtility::SetColor(Color c) {
    if (_render) _render->color = c;
}

static const auto kColorLerpUtilityRegistration = ComponentType<ColorLerpUtility>("ColorLerpUtility")
                                                      .Field("LerpSpeed", &ColorLerpUtility::LerpSpeed)
                                                      .Field("EndColor", &ColorLerpUtility::EndColor)
                                                      .Field("TargetTextMesh", &ColorLerpUtility::TargetTextMesh);

}  // namespace sq
