/*
 * Moves factor_ between 0 and 1 and writes the resulting value to the renderers' alpha or to the
 * rect's scale or rotation. Play starts a sequence whose steps set factor_ and call Apply, while
 * Sample sets it directly. Both first stop the sequence tagged "tween", so two runs never write
 * factor_ at once. factor_ stays linear in time; easing is added only when Value is read.
 */
#include "platform/UiTween.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "platform/UiRect.h"

namespace sq {

void UiTween::OnCreate() { rect_ = GetComponent<UiRect>(); }

// Shown at where it stands from the first frame; not at creation, when a
// tween made by code has not been given its kind and ends yet.
void UiTween::OnFirstFrame() { Apply(); }

void UiTween::PlayForward() { Play(1); }
void UiTween::PlayReverse() { Play(0); }

void UiTween::ResetToBeginning() { Sample(0); }

void UiTween::Sample(float factor) {
    StopSequence(*this, "tween");
    // Clears the handle so IsPlaying is false from here on.
    running_ = {};
    factor_ = Clamp01(factor);
    Apply();
}

void UiTween::Play(float target) {
    StopSequence(*this, "tween");
    // A run from partway gets only its share of Duration: with Duration 0.5 and factor_ 0.4,
    // reverse takes 0.2 s and forward 0.3 s.
    const double seconds = Duration * std::fabs(target - factor_);
    running_ = StartSequence(*this, Run(factor_, target, seconds), "tween");
}

Sequence UiTween::Run(float from, float to, double seconds) {
    co_await Tween(
        seconds, EaseType::Linear,
        [this, from, to](float k) {
            // The last step takes the target itself, because Value returns the exact From or To
            // only when factor_ has reached 0 or 1.
            factor_ = k == 1 ? to : Lerp(from, to, k);
            Apply();
        },
        ScaledTime ? TweenTime::Scaled : TweenTime::Unscaled);
}

bool UiTween::IsPlaying() const { return running_ && GetEngine().GetSequences().IsRunning(running_); }

float UiTween::Value() const {
    // The ends exactly: an eased 1 times (To - From) can miss To by a rounding.
    if (factor_ <= 0) return From;
    if (factor_ >= 1) return To;
    return From + (To - From) * sq::Ease(Ease, factor_);
}

// Runs once, before the first fade writes any alpha; a later run would record faded values as the
// base. Renderers added to the element afterwards are not picked up.
void UiTween::Gather() {
    gathered_ = true;
    std::vector<Renderer*> renderers;
    GetObject().GetComponentsInChildren(renderers, true);
    for (Renderer* r : renderers) faded_.push_back({Weak<Renderer>(r), r->color.a});
}

void UiTween::Apply() {
    const float v = Value();
    switch (Kind) {
        case UiTweenKind::Alpha:
            if (!gathered_) Gather();
            // Scales the recorded alpha, not the current one, so repeated calls don't compound: a
            // base of 0.8 at v 0.5 is 0.4 every time. Renderers that are gone are skipped.
            for (Faded& f : faded_)
                if (Renderer* r = f.renderer.get()) r->color.a = f.alpha * Clamp01(v);
            break;
        case UiTweenKind::Scale:
            if (rect_) rect_->Scale = v;
            break;
        case UiTweenKind::Rotation:
            if (rect_) rect_->Rotation = v;
            break;
    }
}

static const auto kUiTweenType = ComponentType<UiTween>("UiTween")
                                     .EnumField("Kind", &UiTween::Kind,
                                                {{"Alpha", static_cast<int>(UiTweenKind::Alpha)},
                                                 {"Scale", static_cast<int>(UiTweenKind::Scale)},
                                                 {"Rotation", static_cast<int>(UiTweenKind::Rotation)}})
                                     .Field("From", &UiTween::From)
                                     .Field("To", &UiTween::To)
                                     .Field("Duration", &UiTween::Duration)
                                     .EnumField("Ease", &UiTween::Ease, EaseTypeNames())
                                     .Field("ScaledTime", &UiTween::ScaledTime);

}  // namespace sq
