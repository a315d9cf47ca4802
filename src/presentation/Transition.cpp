#include "presentation/Transition.h"

#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "platform/Storage.h"
#include "platform/UiCanvas.h"
#include "platform/UiImage.h"
#include "platform/UiRect.h"
#include "platform/UiTween.h"
#include "presentation/MusicManager.h"

namespace sq {
namespace {

constexpr const char* kPrefab = "Transition";
// The covering shape: a little beyond the screen's diagonal, its corners
// rounded by this share of its side.
constexpr float kShapeMargin = 1.04f;
constexpr float kShapeRounding = 0.22f;
// Music and sounds slide out and back over each half.
constexpr float kMusicFadeSeconds = 1.0f;

const char* PhaseName(Transition::Phase phase) {
    switch (phase) {
        case Transition::Phase::Idle:
            return "idle";
        case Transition::Phase::Covering:
            return "covering";
        case Transition::Phase::Covered:
            return "covered";
        case Transition::Phase::Uncovering:
            return "uncovering";
    }
    return "?";
}

void SetActive(const Weak<Object>& object, bool active) {
    if (Object* o = object.get()) o->SetActive(active);
}

}  // namespace

// ---- engine calls ----

void Transition::OnCreate() {
    Singleton<Transition>::OnCreate();
    if (IsDestroyed()) return;
    // Only a root object survives a scene load.
    GetObject().GetTransform().SetParent(nullptr);
    GetObject().KeepAcrossLoads();
}

void Transition::OnFirstFrame() {
    // Hidden only now: the interface draws a canvas's parts in the order
    // they were first shown, so the overlay's parts are shown once, in
    // their order, while the prefab is made.
    SetActive(banner, false);
    if (UncoverOnStart) FadeIn();
    else if (phase_ == Phase::Idle) SetActive(tween, false);
}

void Transition::DumpState(StateDump& root) const {
    StateDump entry = root.Child("transition");
    entry.Set("phase", PhaseName(phase_));
    entry.Set("running", running_);
    entry.Set("gate", canClickButton());
    entry.Set("isDoneLoad", isDoneLoad);
    if (!loadingScene_.empty()) entry.Set("loading", loadingScene_);
}

// ---- operations ----

Transition* Transition::Get(Scene& scene) {
    if (Transition* found = Instance(scene)) return found;
    Object* made = scene.GetEngine().Instantiate(kPrefab, {0, 0, 0});
    Transition* transition = made ? made->GetComponent<Transition>() : nullptr;
    if (!transition) {
        Log::Error(std::string("the prefab ") + kPrefab + " has no Transition; scenes change without a cover");
        return nullptr;
    }
    // Made on demand for a request that follows at once: no opening of its
    // own, and the shape starts open so the request's cover is seen closing.
    transition->UncoverOnStart = false;
    for (UiTween* open :
         {TweenOn(transition->tweenScale, UiTweenKind::Scale), TweenOn(transition->tweenRot, UiTweenKind::Rotation)})
        if (open) open->Sample(1);
    return transition;
}

void Transition::FadeInOut(std::function<void()> onComplete) {
    StartSequence(*this, FadeInOutRun(std::move(onComplete)));
}

void Transition::FadeInOutLoadScene(const std::string& sceneName, std::function<void()> onComplete) {
    Engine& engine = GetEngine();
    if (!FileExists(engine.ScenePath(sceneName))) {
        // Loading it would leave the player in an empty scene.
        Log::Error("Transition: no scene \"" + sceneName + "\" to load; staying in " + GetScene().Name());
        return;
    }
    StartSequence(*this,
                  LoadSceneRun(engine.LoadSceneInBackground(sceneName, SceneActivation::Held), std::move(onComplete)));
}

void Transition::FadeIn(std::function<void()> onComplete) { StartSequence(*this, FadeInRun(std::move(onComplete))); }

void Transition::FadeOut(std::function<void()> onComplete) { StartSequence(*this, FadeOutRun(std::move(onComplete))); }

void Transition::ShowBanner(bool show) { SetActive(banner, show); }

bool Transition::canClickButton() const { return GetEngine().GetInput().GateOpen(); }

void Transition::SetCanClickButton(bool open) { GetEngine().GetInput().SetGateOpen(open); }

// ---- the sequences; every wait is on real time, so a paused game still changes scene ----

Sequence Transition::FadeInOutRun(std::function<void()> onComplete) {
    Begin();
    co_await CoverScreen();
    if (onComplete) onComplete();
    co_await WaitReal(kCoveredPause);
    co_await UncoverScreen();
    End();
}

Sequence Transition::LoadSceneRun(std::shared_ptr<const SceneLoad> load, std::function<void()> onComplete) {
    Begin();
    loadingScene_ = load->scene;
    isDoneLoad = false;
    co_await CoverScreen();
    isDoneLoad = true;
    // A level read in under the cover's second still waits for the cover.
    auto ready = [load] { return load->progress >= SceneLoad::kRead || load->done; };
    if (!ready()) co_await WaitUntil(ready);
    if (load->superseded) {
        // A later request loads its own scene and uncovers for both.
        Log::Info("Transition: the load of " + load->scene + " gave way to a later one");
        if (loadingScene_ == load->scene) loadingScene_.clear();
        End();
        co_return;
    }
    if (onComplete) onComplete();
    GetEngine().AllowSceneActivation(*load);  // built at the end of this frame
    loadingScene_.clear();
    co_await WaitReal(kCoveredPause);
    co_await UncoverScreen();
    End();
}

Sequence Transition::FadeInRun(std::function<void()> onComplete) {
    Begin();
    co_await UncoverScreen();
    leftCovered_ = false;
    End();
    if (onComplete) onComplete();
}

Sequence Transition::FadeOutRun(std::function<void()> onComplete) {
    Begin();
    co_await CoverScreen();
    leftCovered_ = true;
    End();
    if (onComplete) onComplete();
}

Sequence Transition::CoverScreen() {
    phase_ = Phase::Covering;
    FitShape();
    if (MusicManager* music = MusicManager::Instance(GetScene())) music->FadeOutVolum(true, kMusicFadeSeconds);
    SetActive(tween, true);
    SetActive(_tweenAlpha, true);
    if (UiTween* t = TweenOn(tweenScale, UiTweenKind::Scale)) t->PlayReverse();
    if (UiTween* t = TweenOn(tweenRot, UiTweenKind::Rotation)) t->PlayReverse();
    for (UiTween* grow : {TweenOn(_tweenAlpha, UiTweenKind::Alpha), TweenOn(tweenIconScale, UiTweenKind::Scale)})
        if (grow) {
            grow->ResetToBeginning();
            grow->PlayForward();
        }
    // The icon shows whole while covered: its fade belongs to the opening.
    if (UiTween* t = TweenOn(icon2, UiTweenKind::Alpha)) t->ResetToBeginning();
    co_await WaitReal(kCoverSeconds);
    phase_ = Phase::Covered;
}

Sequence Transition::UncoverScreen() {
    phase_ = Phase::Uncovering;
    FitShape();
    if (MusicManager* music = MusicManager::Instance(GetScene())) music->FadeOutVolum(false, kMusicFadeSeconds);
    if (UiTween* t = TweenOn(tweenScale, UiTweenKind::Scale)) t->PlayForward();
    if (UiTween* t = TweenOn(tweenRot, UiTweenKind::Rotation)) t->PlayForward();
    SetActive(_tweenAlpha, false);
    if (UiTween* t = TweenOn(icon2, UiTweenKind::Alpha)) {
        t->ResetToBeginning();
        t->PlayForward();
    }
    co_await WaitReal(kUncoverSeconds);
    if (running_ <= 1) {
        SetActive(tween, false);
        phase_ = Phase::Idle;
    }
}

void Transition::FitShape() {
    // At full size the shape covers the screen at any turn: its inscribed
    // circle reaches the corners. Fitted each time, since the window may
    // have changed shape, so the whole of its growth is seen.
    Object* shape = tweenScale.get();
    UiRect* rect = shape ? shape->GetComponent<UiRect>() : nullptr;
    const UiCanvas* canvas = rect ? rect->Canvas() : nullptr;
    if (!canvas || canvas->Scale() <= 0) return;
    const Vec2 screen = canvas->ScreenRect().Size() * (1 / canvas->Scale());
    const float side = screen.Length() * kShapeMargin;
    rect->Size = {side, side};
    if (UiImage* image = shape->GetComponent<UiImage>()) image->CornerRadius = side * kShapeRounding;
}

void Transition::Begin() {
    ++running_;
    RefreshGate();
}

void Transition::End() {
    if (running_ > 0) --running_;
    if (running_ == 0 && !leftCovered_) phase_ = Phase::Idle;
    RefreshGate();
}

void Transition::RefreshGate() { GetEngine().GetInput().SetGateOpen(running_ == 0 && !leftCovered_); }

UiTween* Transition::TweenOn(const Weak<Object>& object, UiTweenKind kind) {
    // One element may carry several tweens (the shape turns as it grows).
    Object* o = object.get();
    if (!o) return nullptr;
    std::vector<UiTween*> tweens;
    o->GetComponents(tweens);
    for (UiTween* t : tweens)
        if (t->Kind == kind) return t;
    return nullptr;
}

namespace {

const bool kTransitionRegistration = [] {
    ComponentType<Transition>("Transition")
        .Field("tween", &Transition::tween)
        .Field("_tweenAlpha", &Transition::_tweenAlpha)
        .Field("tweenScale", &Transition::tweenScale)
        .Field("tweenRot", &Transition::tweenRot)
        .Field("tweenIconScale", &Transition::tweenIconScale)
        .Field("icon2", &Transition::icon2)
        .Field("banner", &Transition::banner)
        .Field("UncoverOnStart", &Transition::UncoverOnStart);
    return true;
}();

}  // namespace
}  // namespace sq
