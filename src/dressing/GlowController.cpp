/*
 * Writes one alpha into a list of sprite renderers gathered from the object and its children.
 * SetAlpha gathers the list afresh before writing, while a fade started by AnimateAlpha uses the
 * list as it was last gathered.
 */
#include "dressing/GlowController.h"

#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Tween.h"

namespace sq {

void GlowController::OnCreate() { GetObject().SetCosmetic(true); }

void GlowController::OnFirstFrame() { Collect(); }

void GlowController::Collect() {
    std::vector<SpriteRenderer*> found;
    GetObject().GetComponentsInChildren(found, true);
    _glowRenderers.assign(found.begin(), found.end());
}

void GlowController::Apply() {
    // The list holds weak references, and one that no longer yields a sprite is passed over.
    for (auto& weak : _glowRenderers)
        if (SpriteRenderer* r = weak.get()) r->color.a = Alpha;
}

void GlowController::SetAlpha(float a) {
    Collect();
    Alpha = a;
    Apply();
}

void GlowController::AnimateAlpha(float from, float to, float time, float waitTime) {
    StartSequence(*this, Fade(from, to, time, waitTime), "glow");
}

Sequence GlowController::Fade(float from, float to, float time, float waitTime) {
    // The sprites keep their old alpha during the wait; `from` plays no part until the tween
    // begins.
    co_await Wait(waitTime);
    co_await TweenValue(from, to, time, EaseType::Linear, [this](float a) {
        Alpha = a;
        Apply();
    });
}

namespace {
const bool kGlowRegistration = [] {
    ComponentType<GlowController>("GlowController").Field("Alpha", &GlowController::Alpha);
    return true;
}();
}  // namespace

}  // namespace sq
