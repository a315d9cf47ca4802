#pragma once
// The screen transition: one overlay for the whole run that covers the
// screen, runs an action or loads a scene behind the cover, and uncovers it.
// It keeps itself across scene loads; a second one (a scene that places its
// own) goes at once.
//
// It also holds the game's input gate while it runs (the engine input's
// gate, which modal panels hold shut in turn): menus and the player's
// controls ignore presses from the first frame of a cover to the last
// frame of the uncover.
//
// Requests are not queued: one asked while another runs starts beside it.
// The gate opens only when the last of them ends, and a scene load that a
// later one replaced ends without running its action.
#include <functional>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "platform/UiTween.h"

namespace sq {

struct SceneLoad;

class Transition : public Singleton<Transition> {
public:
    enum class Phase { Idle, Covering, Covered, Uncovering };

    // ---- designer fields (objects of the overlay prefab) ----
    Weak<Object> tween;        // the overlay root, active only while a transition runs
    Weak<Object> _tweenAlpha;  // the covering layer, faded in
    Weak<Object> tweenScale;   // the overlay shape: forward opens it, reverse closes it
    Weak<Object> tweenRot;
    Weak<Object> tweenIconScale;  // the icon shown while covered
    Weak<Object> icon2;           // the icon's fade as the screen opens
    Weak<Object> banner;          // placeholder shown by ShowBanner
    bool UncoverOnStart = true;   // the run's first picture opens from the cover

    bool isDoneLoad = false;  // the cover of a scene-loading transition is complete

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    // The scene's transition, made from the "Transition" prefab when the run
    // has none yet (a level started on its own); null when the prefab is missing.
    static Transition* Get(Scene& scene);

    // Cover, run `onComplete`, wait half a second, uncover.
    void FadeInOut(std::function<void()> onComplete = {});
    // Cover while `sceneName` loads in the background; once both are done run
    // `onComplete`, let the scene in, wait half a second and uncover. A name
    // that names no scene is refused with a log line and nothing moves.
    void FadeInOutLoadScene(const std::string& sceneName, std::function<void()> onComplete = {});
    // Uncover only (the picture fades in), then `onComplete`.
    void FadeIn(std::function<void()> onComplete = {});
    // Cover only (the picture fades out), then `onComplete`; the gate stays
    // shut until a FadeIn.
    void FadeOut(std::function<void()> onComplete = {});
    void ShowBanner(bool show);

    // The input gate as menus ask it: open when no transition runs and no
    // modal panel is open.
    bool canClickButton() const;
    void SetCanClickButton(bool open);

    Phase CurrentPhase() const { return phase_; }
    int Running() const { return running_; }

    // Seconds of each half, and of the pause between them.
    static constexpr double kCoverSeconds = 1.0;
    static constexpr double kUncoverSeconds = 1.0;
    static constexpr double kCoveredPause = 0.5;

private:
    Sequence CoverScreen();
    Sequence UncoverScreen();
    Sequence FadeInOutRun(std::function<void()> onComplete);
    Sequence LoadSceneRun(std::shared_ptr<const SceneLoad> load, std::function<void()> onComplete);
    Sequence FadeInRun(std::function<void()> onComplete);
    Sequence FadeOutRun(std::function<void()> onComplete);
    void Begin();
    void End();
    void RefreshGate();
    void FitShape();
    static UiTween* TweenOn(const Weak<Object>& object, UiTweenKind kind);

    Phase phase_ = Phase::Idle;
    int running_ = 0;           // transitions under way
    bool leftCovered_ = false;  // a FadeOut ended with the screen covered
    std::string loadingScene_;
};

}  // namespace sq
