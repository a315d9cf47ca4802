/*
 * Counts _curTime down from FadeTime and turns it into an alpha, which Apply writes to the
 * renderer, the line and, if asked, the children. SetupTime and SetupAlphaOffset prepare a fade;
 * the second also clears faded_, so an object kept after its fade can be used again. OnFrame runs
 * the fade and ends it by hiding or destroying the object.
 */
#include "dressing/FadeDestroyUtility.h"

#include <algorithm>
#include <vector>

#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

namespace {
constexpr float kFastFade = 0.1f;   // share of the alpha lost per frame at the end
constexpr float kGone = 0.0025f;    // alpha below which the copy is gone
}  // namespace

void FadeDestroyUtility::OnCreate() {
    GetObject().SetCosmetic(true);
    _render = GetComponent<Renderer>();
    _line = GetComponent<LineRenderer>();
}

void FadeDestroyUtility::SetupTime(float time) {
    FadeTime = time;
    _curTime = time;
}

void FadeDestroyUtility::SetupAlphaOffset(float alpha, Color colour) {
    ColorTint = colour;
    _alphaOffsetPerc = alpha;
    _curTime = FadeTime;
    faded_ = false;
    Apply(1 - alpha);
}

void FadeDestroyUtility::OnFirstFrame() {
    _curTime = FadeTime;
    Apply(1 - _alphaOffsetPerc);
}

void FadeDestroyUtility::Apply(float alpha) {
    ColorTint.a = alpha;
    // Looks again if there was no renderer at creation, so one added later still takes the tint.
    if (!_render) _render = GetComponent<Renderer>();
    if (_render) {
        _render->color = ColorTint;
        _render->SetEnabled(alpha > 0);
    }
    if (_line) _line->startColor = _line->endColor = ColorTint;
    if (!SetChildren) return;
    for (Object* child : GetObject().Children())
        for (const auto& c : child->Components())
            if (auto* r = dynamic_cast<Renderer*>(c.get())) r->color.a = alpha;
}

void FadeDestroyUtility::OnFrame() {
    if (faded_) return;
    // With an offset of 0.55 and half the time left, the alpha is 0.45 * 0.5 = 0.225. With
    // FadeFastAtEnd this is skipped and the alpha holds its starting value until the time is up.
    if (!FadeFastAtEnd && FadeTime > 0) Apply((1 - _alphaOffsetPerc) * std::max(_curTime, 0.0f) / FadeTime);
    if (_curTime > 0) {
        _curTime -= DeltaTime();
        return;
    }
    if (FadeFastAtEnd && ColorTint.a >= kGone) {
        // Each frame keeps 90% of the alpha; starting from 1, the 57th step is the first to fall
        // below kGone.
        Apply(ColorTint.a * (1 - kFastFade));
        return;
    }
    faded_ = true;
    Apply(0);
    if (DestroyWhenFaded) GetScene().Destroy(&GetObject());
}

namespace {
const bool kFadeRegistration = [] {
    ComponentType<FadeDestroyUtility>("FadeDestroyUtility")
        .Field("FadeTime", &FadeDestroyUtility::FadeTime)
        .Field("ColorTint", &FadeDestroyUtility::ColorTint)
        .Field("FadeFastAtEnd", &FadeDestroyUtility::FadeFastAtEnd)
        .Field("SetChildren", &FadeDestroyUtility::SetChildren)
        .Field("DestroyWhenFaded", &FadeDestroyUtility::DestroyWhenFaded);
    return true;
}();
}  // namespace

}  // namespace sq
