#pragma once
// A widget tween: one value of an interface element (its alpha, its scale or
// its rotation) glided between a designer's start and end, played forward
// to the end, in reverse back to the start, or reset to the start. Panels
// and overlays are made of these, so their look lives in data.
//
// The tween keeps where it stands (0 at From, 1 at To): playing reverse
// halfway through a forward play turns back from there, taking the part of
// the duration that is left. Time is unscaled unless asked, so menus and
// transitions animate while the game is paused.
#include <vector>

#include "platform/Easing.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class Renderer;
class UiRect;

enum class UiTweenKind { Alpha, Scale, Rotation };

class UiTween : public Component {
public:
    // ---- designer fields ----
    UiTweenKind Kind = UiTweenKind::Alpha;
    float From = 0;  // alpha 0..1, scale factor, or degrees
    float To = 1;
    float Duration = 0.5f;  // seconds from From to To
    EaseType Ease = EaseType::Linear;
    bool ScaledTime = false;  // true: stops with the game's time scale

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;

    // ---- operations ----
    void PlayForward();
    void PlayReverse();
    // Back at From at once, stopped.
    void ResetToBeginning();
    // Sets where it stands (0 From, 1 To) at once, stopped.
    void Sample(float factor);
    float Factor() const { return factor_; }
    float Value() const;
    bool IsPlaying() const;

private:
    void Play(float target);
    Sequence Run(float from, float to, double seconds);
    void Apply();
    void Gather();

    UiRect* rect_ = nullptr;
    // Alpha tweens fade every renderer of the element and its children, each
    // from the alpha the designer gave it.
    struct Faded {
        Weak<Renderer> renderer;
        float alpha;
    };
    std::vector<Faded> faded_;
    bool gathered_ = false;
    float factor_ = 0;
    SequenceHandle running_;
};

}  // namespace sq
