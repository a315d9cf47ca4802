#pragma once
// The game-wide coordinator: the top-level state (new game, existing game,
// playing, paused, logos), the black overlay whose fades cover every scene
// change of the level flow, the pause, the whole-game record read at the
// start, Save, and the events others follow pauses and scene changes by.
//
// One per engine, reached through Instance(scene). The first one keeps its
// object across scene loads, so the scene-change sequence it runs (fade out,
// load, fade in) lives on after the scene that asked for it is gone; a
// scene that brings its own game manager loses it to the live one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/ISceneFlow.h"
#include "core/LabelledStateMachine.h"
#include "core/Singleton.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Sequence.h"
#include "progression/GameData.h"

namespace sq {

class UiButton;
class UiImage;
class UiLabel;
class UiRect;
struct SceneLoad;

enum class GameState : int32_t { NewGame = 0, ExistingGame = 1, Playing = 2, Paused = 3, Logos = 4 };
std::string_view GameStateName(GameState state);

class GameManager : public Singleton<GameManager>, public ISceneFlow {
public:
    // ---- designer fields ----
    bool IsPaused = false;
    bool DidStartNewGame = false;
    Weak<Object> LocalisationManager;  // read by the text components; set by the scene
    // Shown while a fade holds the screen black; empty: the game manager's own.
    Weak<Object> loadingIcon;
    bool ALLOW_DEV_KEYS = false;  // the debug overlay and the debug keys
    // The dimmed "Paused" screen; a pause panel of its own turns it off.
    bool ShowPauseOverlay = true;
    // The binary save, inside the data folder.
    std::string LoadFileName = "SaveGame.dat";
    GameData SavedGameData;
    bool LoadingScene = false;         // a scene change is running; Pause is ignored
    bool SkipIntro = false;
    bool IsSaveFileCorrupted = false;
    bool RestartingScene = false;      // the running scene change reloads the same scene
    Weak<Object> levelsParent;         // its children are the level roots NextLevel walks
    int levels = -1;                   // last valid index for NextLevel
    int currentLevelId = 0;

    // Seconds of each half of a scene change.
    static constexpr float kSceneFadeTime = 1.0f;

    // ---- events ----
    Event<> OnStartExistingGame;
    Event<bool> OnPause;
    Event<> OnCollectedCollectible;
    Event<const std::string&> OnExitScene;
    Event<const std::string&> OnTransitionScene;
    Event<> OnFinishedSceneTransition;
    Event<> ResetSituation;
    Event<bool> PauseAction;  // every write of IsPauseMovement

    // What the phone front end offers Save: whether the special-level offer
    // may be shown, and showing it. Unset: never offered.
    std::function<bool()> CheckCanShowSpecialLevel;
    std::function<void()> OpenSpecialLevelGate;

    // ---- engine calls ----
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void DumpState(StateDump& root) const override;

    // ---- scene changes (timed sequences on the game manager) ----
    // 1 s fade out, load, 1 s fade in; `onComplete` defaults to FinishedSceneTransition.
    // A scene that cannot be found is refused with a log line and nothing changes.
    void GoToScene(const std::string& scene, std::function<void()> onComplete = {});
    // The scene at that place of the scene list; -1 quits the game.
    void GoToScene(int sceneNum);
    // The active scene again, RestartingScene set until the change ends.
    void RestartScene();
    // The active scene again through the fades, by its place in the list or,
    // for a scene loaded by path, by that path (a death without a checkpoint).
    void ReloadScene() override;
    Event<>& ResetSituationEvent() override { return ResetSituation; }
    // The next level after the result panel: the end portal's scene, and
    // until levels have portals the next scene of the list.
    void GoToNextScene(std::function<void()> onComplete = {});
    Sequence FadeOut(float time, bool showLoadingSpinner, std::function<void()> onComplete = {});
    Sequence FadeIn(float time, bool hideLoadingSpinner, std::function<void()> onComplete = {});
    Sequence LoadSceneAsync(std::string scene);
    void ClosingScene(const std::string& scene);
    void FinishedSceneTransition();

    // ---- state and pause ----
    void ChangeState(GameState state) { _stateMachine.ChangeState(state); }
    GameState CurrentState() const { return _stateMachine.CurrentState; }
    // Toggles the pause: time stops (music goes on), the player's controls
    // stop. `intro` pauses without a state change or event.
    void Pause(bool intro = false);
    void ExistingGamePause() { IsPaused = true; }
    void StartExitingGame() { OnStartExistingGame.Raise(); }
    void StartNewGame();
    void CollectibleCollected() { OnCollectedCollectible.Raise(); }
    bool IsPauseMovement() const { return isPauseMovement; }
    // Also holds the scene's moving mechanisms (its MovementPause).
    void SetIsPauseMovement(bool paused);
    Color BlackOverlayColor() const;
    // The drawing order of the game manager's interface (the overlay's
    // canvas): a scene's interface beneath it is covered by the fades.
    int InterfaceOrder() const;
    void SetBlackOverlayColor(Color color);

    // ---- persistence ----
    void Save();
    void Load();
    // Empty when the run keeps nothing (no data folder).
    std::string GetSaveFilePath() const;
    void Delete();

    // ---- other ----
    void Quit();
    void NextLevel();
    void DebugKeys();

private:
    // The engine's frame call (private: see Component).
    void OnFrame() override;

    void OnLevelLoaded(const std::string& scene);
    Sequence SceneChange(std::string scene, std::function<void()> onComplete);
    void ShowLoadingIcon(bool shown);
    void UpdatePauseOverlay();
    void UpdateDebugOverlay();
    void ReadPauseKey();
    void ReadDebugToggle();

    void NewGameStart();
    void NewGameExit();
    void ExistingGameExit();

    bool isPauseMovement = false;
    LabelledStateMachine<GameState> _stateMachine;
    Weak<UiImage> _blackOverlay;
    Weak<Object> _pauseOverlay;
    Weak<UiButton> _resumeButton;
    Weak<Object> _debugOverlay;
    Weak<UiLabel> _debugLabel;
    Weak<UiRect> _debugRect;
    Event<const std::string&>::Token _loadedToken = 0;
    int _changesRunning = 0;  // scene changes waiting for their load
    bool _debugShown = false;
    std::string _debugScene;  // the scene the debug label names
    bool _registered = false;  // this one is the live instance
};

}  // namespace sq
