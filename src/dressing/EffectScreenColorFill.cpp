/*
 * Stretches one sprite over the view and moves its alpha between clear and fully covering.
 * SetupFill has to be called first; until then OnAfterFrame does nothing. From then on time_
 * carries the fade, running down to 0 when clearing and up to _startFadeTime when covering, and
 * the alpha is time_ / _startFadeTime.
 */
#include "dressing/EffectScreenColorFill.h"

#include <algorithm>

#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

namespace {
// Far wider than any view, so no camera shake shows its edge.
constexpr float kPlaneSize = 15000;  // units
constexpr float kInFront = 10;       // units toward the camera
}  // namespace

void EffectScreenColorFill::OnCreate() { GetObject().SetCosmetic(true); }

void EffectScreenColorFill::SetupFill(bool fadeToColor, float fadeTime, Color fillColor, bool destroy,
                                      const std::string& sortLayer, int sortPos) {
    // "Fade to colour" covers the view: the fill starts clear.
    FadeOut = !fadeToColor;
    FadeTime = fadeTime;
    FillColor = fillColor;
    _render = GetComponent<SpriteRenderer>();
    if (!_render) _render = GetObject().AddComponent<SpriteRenderer>();
    _render->sortingLayer = sortLayer;
    _render->sortingOrder = sortPos;
    // The alpha of fillColor is not used: a covering fill ends at 1 whatever it holds.
    _render->color = Color(fillColor.r, fillColor.g, fillColor.b, FadeOut ? 1.0f : 0.0f);
    _render->size = {kPlaneSize * 16.0f / 9.0f, kPlaneSize};
    // A fade time of zero or less becomes 0.0001 s, which keeps the alpha division defined and
    // makes the change practically immediate.
    _startFadeTime = std::max(FadeTime, 1e-4f);
    time_ = FadeOut ? _startFadeTime : 0;
    _isSetup = true;
    _destroyOnArrival = destroy;
}

float EffectScreenColorFill::Alpha() const { return _render ? _render->color.a : 0.0f; }

void EffectScreenColorFill::OnAfterFrame() {
    if (!_isSetup) return;
    time_ = std::clamp(time_ + (FadeOut ? -DeltaTime() : DeltaTime()), 0.0f, _startFadeTime);
    _render->color = Color(FillColor.r, FillColor.g, FillColor.b, time_ / _startFadeTime);
    // With no camera in the scene the fill keeps its place but still fades.
    if (const Camera* camera = GetScene().FindFirst<Camera>()) {
        const Vec3 c = camera->GetTransform().Position();
        GetTransform().SetPosition({c.x, c.y, c.z + kInFront});
    }
    // The clamp makes time_ land exactly on 0 or _startFadeTime, so these tests do meet the end of
    // the fade.
    if (_destroyOnArrival && (time_ <= 0 || time_ >= _startFadeTime)) GetScene().Destroy(&GetObject());
}

namespace {
const bool kScreenFillRegistration = [] {
    ComponentType<EffectScreenColorFill>("EffectScreenColorFill")
        .Field("FadeOut", &EffectScreenColorFill::FadeOut)
        .Field("FadeTime", &EffectScreenColorFill::FadeTime)
        .Field("FillColor", &EffectScreenColorFill::FillColor);
    return true;
}();
}  // namespace

}  // namespace sq
