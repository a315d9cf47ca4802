#include "progression/GameManager.h"

#include <utility>
#include <vector>

#include "character/CharacterBehaviour.h"
#include "core/GameActions.h"
#include "core/IPlayerCamera.h"
#include "core/SceneUtilityEx.h"
#include "mechanisms/MovementPause.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "platform/Storage.h"
#include "platform/Tween.h"
#include "platform/Render.h"
#include "platform/UiButton.h"
#include "platform/UiCanvas.h"
#include "platform/UiImage.h"
#include "platform/UiLabel.h"
#include "platform/UiRect.h"
#include "progression/GameManagerOverlay.h"
#include "progression/GameRecordReader.h"
#include "progression/LevelManager.h"

namespace sq {
namespace {

const auto kRegistration = ComponentType<GameManager>("GameManager")
                               .Field("LoadFileName", &GameManager::LoadFileName)
                               .Field("ALLOW_DEV_KEYS", &GameManager::ALLOW_DEV_KEYS)
                               .Field("ShowPauseOverlay", &GameManager::ShowPauseOverlay)
                               .Field("SkipIntro", &GameManager::SkipIntro)
                               .Field("loadingIcon", &GameManager::loadingIcon)
                               .Field("levelsParent", &GameManager::levelsParent)
                               .Field("LocalisationManager", &GameManager::LocalisationManager);

constexpr Color kClear{0, 0, 0, 0};
constexpr Color kBlack{0, 0, 0, 1};

// The scene whose load reads the whole-game record.
constexpr const char* kStartScene = "GAME STARTS HERE";
// Saving there never offers the special level: it is the first lesson.
constexpr const char* kTutorialScene = "World-1-0";
// The special-level offer comes on two draws of ten.
constexpr int kSpecialLevelDraws = 10;
constexpr int kSpecialLevelWins = 2;

// Shows or hides a part of the overlay by its renderers: their drawing
// order is kept, where deactivating would put them last on showing again.
void SetShown(Object& part, bool shown) {
    std::vector<Renderer*> renderers;
    part.GetComponentsInChildren(renderers, true);
    for (Renderer* r : renderers) r->visible = shown;
}

// The debug label's box: a little wider than the text, as high as a line.
Vec2 DebugLabelSize(const std::string& text, float fontSize) {
    constexpr float kAdvance = 0.62f;  // mean advance of the body face, in font sizes
    constexpr float kWidthMargin = 1.01f;
    constexpr float kLineHeight = 1.4f;
    return {static_cast<float>(text.size()) * fontSize * kAdvance * kWidthMargin, fontSize * kLineHeight};
}

}  // namespace

std::string_view GameStateName(GameState state) {
    switch (state) {
        case GameState::NewGame: return "NewGame";
        case GameState::ExistingGame: return "ExistingGame";
        case GameState::Playing: return "Playing";
        case GameState::Paused: return "Paused";
        case GameState::Logos: return "Logos";
    }
    return "Unknown";
}

// ---- engine calls ----

void GameManager::OnCreate() {
    Singleton<GameManager>::OnCreate();
    if (IsDestroyed()) return;
    _registered = true;
    // The layers below find the scene flow as this one, at once.
    GetScene().Claim<ISceneFlow>(*this);
    // The scene-change sequence runs on this object, so it must outlive the
    // scene it leaves.
    Object* root = &GetObject();
    while (root->Parent()) root = root->Parent();
    root->KeepAcrossLoads();

    if (Object* parent = levelsParent.get()) levels = parent->GetTransform().ChildCount() - 1;
    _blackOverlay = GetObject().GetComponentInChildren<UiImage>(true);
    if (!_blackOverlay) {
        GameManagerOverlay built = BuildGameManagerOverlay(GetObject());
        _blackOverlay = built.blackOverlay;
        _pauseOverlay = built.pauseOverlay;
        _resumeButton = built.resumeButton;
        built.resumeButton->Clicked.Subscribe([this] {
            if (IsPaused) Pause(false);
        });
        _debugOverlay = built.debugOverlay;
        _debugLabel = built.debugLabel;
        _debugRect = built.debugRect;
        if (!loadingIcon) loadingIcon = built.loadingIcon;
    }
    ShowLoadingIcon(false);
    UpdatePauseOverlay();
    if (Object* debug = _debugOverlay.get()) SetShown(*debug, false);

    // No state is entered here: CurrentState reads NewGame until the first change.
    _stateMachine.AddState(GameState::NewGame, [this] { NewGameStart(); }, nullptr, [this] { NewGameExit(); });
    _stateMachine.AddState(GameState::ExistingGame, nullptr, nullptr, [this] { ExistingGameExit(); });
    _stateMachine.AddState(GameState::Playing, nullptr, nullptr, nullptr);
    _stateMachine.AddState(GameState::Paused, nullptr, nullptr, nullptr);
    _stateMachine.AddState(GameState::Logos, nullptr, nullptr, nullptr);
}

void GameManager::OnEnable() {
    if (!_registered || _loadedToken) return;
    _loadedToken = GetEngine().SceneLoaded.Subscribe([this](const std::string& scene) { OnLevelLoaded(scene); });
}

void GameManager::OnDisable() {
    if (!_loadedToken) return;
    GetEngine().SceneLoaded.Unsubscribe(_loadedToken);
    _loadedToken = 0;
}

void GameManager::OnDestroy() {
    OnDisable();
    // Time must not stay stopped behind a game manager that is gone.
    if (_registered && IsPaused) GetEngine().GetTime().timeScale = 1;
}

void GameManager::OnFrame() {
    _stateMachine.Update();
    ReadPauseKey();
    ReadDebugToggle();
    if (ALLOW_DEV_KEYS) DebugKeys();
    UpdateDebugOverlay();
}

void GameManager::DumpState(StateDump& root) const {
    StateDump game = root.Child("game");
    game.Set("state", GameStateName(CurrentState()));
    game.Set("paused", IsPaused);
    game.Set("loading", LoadingScene);
    game.Set("restarting", RestartingScene);
    game.Set("scene", GetScene().Name());
    game.Set("overlayAlpha", BlackOverlayColor().a);
    game.Set("pauseMovement", isPauseMovement);
    game.Set("devKeys", ALLOW_DEV_KEYS);
    game.Set("saveFileCorrupted", IsSaveFileCorrupted);
}

// ---- scene changes ----

void GameManager::GoToScene(const std::string& scene, std::function<void()> onComplete) {
    // A name the game cannot load would leave the screen black on an empty
    // scene: refuse it while the current scene still plays.
    const std::string path = GetEngine().ScenePath(scene);
    if (!FileExists(path)) {
        Log::Error("GoToScene: no scene \"" + scene + "\" in the scene list or the levels");
        return;
    }
    StartSequence(*this, SceneChange(scene, std::move(onComplete)));
}

void GameManager::GoToScene(int sceneNum) {
    if (sceneNum == -1) {
        Quit();
        return;
    }
    const std::string name = SceneUtilityEx::GetSceneNameByBuildIndex(GetEngine(), sceneNum);
    if (name.empty()) {
        Log::Error("GoToScene: no scene at place " + std::to_string(sceneNum) + " of the scene list");
        return;
    }
    GoToScene(name);
}

void GameManager::RestartScene() {
    RestartingScene = true;
    // A level started by path is found again by its path.
    GoToScene(GetScene().BuildIndex() >= 0 ? GetScene().Name() : GetEngine().CurrentScenePath());
}

void GameManager::ReloadScene() {
    // A level started by path has no place in the list, and place -1 would quit.
    if (GetScene().BuildIndex() >= 0) GoToScene(GetScene().BuildIndex());
    else GoToScene(GetEngine().CurrentScenePath());
}

void GameManager::GoToNextScene(std::function<void()> onComplete) {
    const std::string next = SceneUtilityEx::GetNextSceneName(GetEngine());
    if (next.empty()) {
        Log::Error("GoToNextScene: " + GetScene().Name() + " has no next scene");
        return;
    }
    GoToScene(next, std::move(onComplete));
}

Sequence GameManager::SceneChange(std::string scene, std::function<void()> onComplete) {
    // Followers hear the scene's name, also when it was asked for by path.
    const std::string name = GetEngine().SceneNameOf(GetEngine().ScenePath(scene));
    // The fades run on game time and the pause is locked while the scene
    // changes: a change asked for in a paused game (a debug key, a menu)
    // would hold the screen half black for good. Leaving the scene ends its pause.
    if (IsPaused) Pause(false);
    ClosingScene(name);
    co_await FadeOut(kSceneFadeTime, false);
    ++_changesRunning;
    // Polled a frame at a time: a wait condition holding the load's last
    // reference read it after it was freed (AddressSanitizer).
    const std::shared_ptr<const SceneLoad> load = GetEngine().LoadSceneInBackground(scene);
    while (!load->done) co_await NextFrame();
    --_changesRunning;
    const bool superseded = load->superseded;
    if (load->failed) Log::Error("GoToScene: " + scene + " did not load");
    // A later change of ours took over the load: it fades in and completes.
    // Replaced by anyone else, this one still lifts the black and finishes.
    if (superseded && _changesRunning > 0) co_return;
    OnTransitionScene.Raise(superseded ? GetScene().Name() : name);
    StartSequence(*this, FadeIn(kSceneFadeTime, true), "fadeIn");
    if (onComplete) onComplete();
    else FinishedSceneTransition();
}

Sequence GameManager::FadeOut(float time, bool showLoadingSpinner, std::function<void()> onComplete) {
    co_await TweenValue(kClear, kBlack, time, EaseType::Linear, [this](Color c) { SetBlackOverlayColor(c); });
    if (onComplete) onComplete();
    if (showLoadingSpinner) ShowLoadingIcon(true);
}

Sequence GameManager::FadeIn(float time, bool hideLoadingSpinner, std::function<void()> onComplete) {
    if (hideLoadingSpinner) ShowLoadingIcon(false);
    co_await TweenValue(kBlack, kClear, time, EaseType::Linear, [this](Color c) { SetBlackOverlayColor(c); });
    if (onComplete) onComplete();
}

Sequence GameManager::LoadSceneAsync(std::string scene) {
    const std::shared_ptr<const SceneLoad> load = GetEngine().LoadSceneInBackground(scene);
    while (!load->done) co_await NextFrame();
    if (load->failed) Log::Error("GoToScene: " + scene + " did not load");
}

void GameManager::ClosingScene(const std::string& scene) {
    LoadingScene = true;
    // The last change's fade-in must not lighten this change's fade-out.
    StopSequence(*this, "fadeIn");
    OnExitScene.Raise(scene);
}

void GameManager::FinishedSceneTransition() {
    LoadingScene = false;
    OnFinishedSceneTransition.Raise();
    RestartingScene = false;
}

void GameManager::OnLevelLoaded(const std::string& scene) {
    if (scene == kStartScene) {
        Load();
        return;
    }
    if (CurrentState() == GameState::Logos) return;
    if (scene.find("Language") != std::string::npos || scene.find("Credits") != std::string::npos) return;
    if (CurrentState() == GameState::ExistingGame)
        if (CharacterBehaviour* player = CharacterBehaviour::Instance(GetScene())) player->KillMovement(false);
}

// ---- state and pause ----

void GameManager::Pause(bool intro) {
    if (LoadingScene) return;
    IsPaused = !IsPaused;
    GetEngine().GetTime().timeScale = IsPaused ? 0.0f : 1.0f;
    if (intro) return;
    ChangeState(IsPaused ? GameState::Paused : GameState::Playing);
    OnPause.Raise(IsPaused);
    if (CharacterBehaviour* player = CharacterBehaviour::Instance(GetScene())) player->OnPause(IsPaused);
    UpdatePauseOverlay();
}

void GameManager::StartNewGame() {
    DidStartNewGame = true;
    GetEngine().GetSequences().KillTweens();
}

void GameManager::SetIsPauseMovement(bool paused) {
    isPauseMovement = paused;
    PauseAction.Raise(paused);
    // The scene's moving mechanisms listen to its movement switch.
    if (MovementPause* pause = MovementPause::In(GetScene())) pause->SetPauseMovement(paused);
}

int GameManager::InterfaceOrder() const {
    if (UiImage* overlay = _blackOverlay.get())
        if (UiCanvas* canvas = overlay->GetObject().GetComponentInParent<UiCanvas>()) return canvas->SortOrder;
    return kGameManagerInterfaceOrder;
}

Color GameManager::BlackOverlayColor() const {
    if (UiImage* overlay = _blackOverlay.get()) return overlay->color;
    return kClear;
}

void GameManager::SetBlackOverlayColor(Color color) {
    if (UiImage* overlay = _blackOverlay.get()) {
        overlay->color = color;
        // A covered screen takes the touches, so nothing under it is pressed.
        overlay->BlocksPointer = color.a > 0;
    }
}

// ---- persistence ----

void GameManager::Save() {
    Log::Info("<color=yellow>GAME SAVED</color>");
    if (LevelManager* level = LevelManager::Instance(GetScene())) level->SaveData();
    if (GetScene().Name() == kTutorialScene || isPauseMovement) return;
    if (!CheckCanShowSpecialLevel || !CheckCanShowSpecialLevel()) return;
    if (GetEngine().GetRandom().Range(0, kSpecialLevelDraws) >= kSpecialLevelWins) return;
    SetIsPauseMovement(true);
    if (OpenSpecialLevelGate) OpenSpecialLevelGate();
}

void GameManager::Load() {
    Log::Info("<color=blue>GAME LOADED</color>");
    const std::string path = GetSaveFilePath();
    if (path.empty()) {
        SavedGameData = GameData{};
    } else {
        GameRecordLoad loaded = LoadGameRecord(path);
        switch (loaded.status) {
            case GameRecordLoad::Status::Loaded: SavedGameData = std::move(loaded.data); break;
            case GameRecordLoad::Status::Missing: SavedGameData = GameData{}; break;
            // Logged by the reader; the record from before stays.
            case GameRecordLoad::Status::Corrupted: IsSaveFileCorrupted = true; break;
        }
    }
    ChangeState(DidStartNewGame ? GameState::NewGame : GameState::Logos);
    // Until the language selection exists the game speaks English.
    if (SavedGameData.Language == Language::NotSet) SavedGameData.Language = Language::English;
    SavedGameData.CuddlyWorld.ValidateIsCured();
    SavedGameData.SwampWorld.ValidateIsCured();
    SavedGameData.SnowWorld.ValidateIsCured();
}

std::string GameManager::GetSaveFilePath() const {
    // A run with no data folder has no save to read or delete: "/" + the name
    // would be a file at the root of the disk.
    const std::string& dir = GetEngine().DataDir();
    if (dir.empty() || LoadFileName.empty()) return {};
    return dir + "/" + LoadFileName;
}

void GameManager::Delete() {
    const std::string path = GetSaveFilePath();
    if (path.empty() || !FileExists(path)) return;
    if (DeleteFile(path)) Log::Info(LoadFileName + " deleted");
    else Log::Error("cannot delete " + path);
}

// ---- other ----

void GameManager::Quit() {
    Log::Info("QUIT GAME!");
    GetEngine().Quit();
}

void GameManager::NextLevel() {
    Object* parent = levelsParent.get();
    if (!parent || currentLevelId >= levels) {
        Log::Error("Next World");
        return;
    }
    Transform& roots = parent->GetTransform();
    if (Transform* current = roots.GetChild(currentLevelId)) current->GetObject().SetActive(false);
    ++currentLevelId;
    if (Transform* next = roots.GetChild(currentLevelId)) next->GetObject().SetActive(true);
}

// ---- keys and overlays ----

void GameManager::ReadPauseKey() {
    // Escape, P and the controller's Start. A modal panel or a transition
    // holds the gate shut; the pause itself can always be left.
    Input& input = GetEngine().GetInput();
    if (!input.Pressed(Action::Pause)) return;
    if (!input.GateOpen() && !IsPaused) return;
    Pause(false);
}

void GameManager::ReadDebugToggle() {
    Input& input = GetEngine().GetInput();
    if (input.KeyHeld("Left Ctrl") && input.KeyHeld("Left Alt") && input.KeyPressed("D")) ALLOW_DEV_KEYS = !ALLOW_DEV_KEYS;
}

void GameManager::DebugKeys() {
    Input& input = GetEngine().GetInput();
    const int index = GetScene().BuildIndex();
    const int count = static_cast<int>(GetEngine().SceneNames().size());
    // A level reset: without checkpoints, the level again through the fades.
    if (input.KeyPressed("A") && LevelManager::Instance(GetScene())) ReloadScene();
    if (input.KeyPressed("Tab") && index >= 0 && index + 1 < count) GoToScene(index + 1);
    if (input.KeyPressed("Backspace") && index - 1 >= 0) GoToScene(index - 1);
    if (input.KeyPressed("C")) GoToScene("Credits");
}

void GameManager::ShowLoadingIcon(bool shown) {
    if (Object* icon = loadingIcon.get()) SetShown(*icon, shown);
}

void GameManager::UpdatePauseOverlay() {
    if (Object* overlay = _pauseOverlay.get()) {
        const bool shown = ShowPauseOverlay && IsPaused && CurrentState() == GameState::Paused;
        SetShown(*overlay, shown);
        if (auto* dim = overlay->GetComponent<UiImage>()) dim->BlocksPointer = shown;
        if (UiButton* resume = _resumeButton.get()) resume->GetObject().SetActive(shown);
    }
}

void GameManager::UpdateDebugOverlay() {
    Object* overlay = _debugOverlay.get();
    if (!overlay) return;
    // Only changes are drawn into the overlay, so a frame in debug mode
    // allocates nothing.
    if (ALLOW_DEV_KEYS != _debugShown) {
        _debugShown = ALLOW_DEV_KEYS;
        SetShown(*overlay, _debugShown);
        _debugScene.clear();
    }
    if (!_debugShown || _debugScene == GetScene().Name()) return;
    _debugScene = GetScene().Name();
    UiLabel* label = _debugLabel.get();
    UiRect* rect = _debugRect.get();
    if (!label || !rect) return;
    label->Text = "DEBUG MODE: " + _debugScene;
    rect->Size = DebugLabelSize(label->Text, label->FontSize);
}

// ---- states ----

void GameManager::NewGameStart() { DidStartNewGame = true; }

void GameManager::NewGameExit() {
    if (IPlayerCamera* camera = GetScene().Single<IPlayerCamera>()) camera->FollowPlayer();
}

void GameManager::ExistingGameExit() {
    IsPaused = false;
    OnStartExistingGame.Raise();
}

}  // namespace sq
