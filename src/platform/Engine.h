#pragma once
// The engine: owns the scene and every service, and runs frames in the fixed
// order gameplay relies on:
//   input; zero or more physics steps (OnPhysicsStep on every component, then
//   trigger enter/stay/leave); first-frame calls; the interface (layout,
//   presses, focus); OnFrame; timed sequences;
//   OnAfterFrame; render; end-of-frame destruction and scene loads.
//
// A component reaches the services of the engine it lives in through its
// scene (Component::GetEngine); nothing is process-wide, so two engines in
// one process (a test, a replay beside the game) never see each other.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/LevelLoader.h"
#include "platform/Result.h"
#include "platform/Time.h"

namespace sq {

class Scene;
class Physics;
class RenderSystem;
class Audio;
class Input;
class Preferences;
class Random;
class Sequences;
class Vibrator;
class WallClock;
class UiSystem;
class StateDump;
class Object;
class InputScript;
struct Vec3;

// A scene load in the background, as LoadSceneInBackground reports it.
struct SceneLoad {
    std::string scene;
    std::string path;
    float progress = 0;  // 0..1: read, checked, built
    bool done = false;
    bool failed = false;  // done, and the level did not load (logged)
    // Done without being built: a later background load took its place.
    bool superseded = false;
    // The progress of a load read and checked, not yet built (where a held one waits).
    static constexpr float kRead = 0.9f;
};

// Whether a background load builds its scene as soon as it is read, or waits
// at progress 0.9 (read and checked) until AllowSceneActivation, so that a
// screen transition can keep the old scene up until its cover is complete.
enum class SceneActivation { Immediate, Held };

struct EngineOptions {
    bool headless = true;     // no window; frames render to an offscreen target
    bool audio = false;       // open an audio device (falls back to silence)
    int width = 1280;         // pixels
    int height = 720;
    uint64_t seed = 0;
    std::string assetsDir;    // empty: the build's assets folder
    std::string dataDir;      // empty: $XDG_DATA_HOME/squidge or ~/.local/share/squidge in a window,
                              // none (defaults, nothing written) when headless
    bool render = true;       // headless runs that need no pixels may skip drawing
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineOptions& Options() const { return options_; }
    Time& GetTime() { return time_; }
    Scene& GetScene() { return *scene_; }
    Physics& GetPhysics() { return *physics_; }
    RenderSystem& GetRender() { return *render_; }
    Audio& GetAudio() { return *audio_; }
    Input& GetInput() { return *input_; }
    Preferences& GetPrefs() { return *prefs_; }
    Random& GetRandom() { return *random_; }
    Sequences& GetSequences() { return *sequences_; }
    Vibrator& GetVibrator() { return *vibrator_; }
    WallClock& GetClock() { return *clock_; }
    UiSystem& GetUi() { return *ui_; }

    const std::string& AssetsDir() const { return assetsDir_; }
    // Empty when the run keeps nothing (headless without a data folder).
    const std::string& DataDir() const { return dataDir_; }

    // The ordered scene list (assets/scenes.json): names and their level files.
    const std::vector<std::string>& SceneNames() const { return sceneNames_; }
    int SceneIndex(const std::string& name) const;  // -1 when not in the list
    // Resolves a scene name from the list, a level name in assets/levels, or a path.
    std::string ScenePath(const std::string& nameOrPath) const;
    // The scene a level file makes: its name in the list, else the file's name.
    std::string SceneNameOf(const std::string& path) const;

    // Loads at the end of the current frame (or at once between frames).
    void LoadScene(const std::string& nameOrPath);
    // Loads now; on failure the error is logged, the scene is left empty and
    // the game stays up.
    Result<void> LoadSceneNow(const std::string& nameOrPath);
    // Reads and checks the level on another thread while frames go on, then
    // builds it at the end of a frame (headless: of this frame, so runs
    // replay alike). Objects kept across loads live on; a second background
    // load replaces one still reading or held (that one ends superseded).
    std::shared_ptr<const SceneLoad> LoadSceneInBackground(const std::string& nameOrPath,
                                                           SceneActivation activation = SceneActivation::Immediate);
    // Lets a held load build its scene at the end of this frame (once read).
    // A load that is no longer the pending one is left alone.
    void AllowSceneActivation(const SceneLoad& load);
    // The level file the current scene came from (empty before the first load),
    // so that a scene loaded by path can be loaded again.
    const std::string& CurrentScenePath() const { return currentScenePath_; }
    // An object tree from assets/prefabs/NAME.json; null (with a log line) on error.
    Object* Instantiate(const std::string& prefab, Vec3 position, Object* parent = nullptr);
    // The same at the top level, from the prefab's pool (Scene::TakePooled):
    // for what play makes again and again (bursts, puffs), so that making one
    // allocates nothing once the pool has grown. Destroying it puts it back.
    Object* InstantiateFromPool(const std::string& prefab, Vec3 position);

    // One frame of `dt` seconds (headless runs pass 1/60): input (devices in
    // a window, then the attached script), then the frame.
    void Step(float dt);
    // Feeds this script's events at their frames (not owned; null detaches).
    void AttachInputScript(InputScript* script) { script_ = script; }
    // Scene notifications: after a scene finished loading / before one is cleared.
    Event<const std::string&> SceneLoaded;
    Event<const std::string&> SceneUnloading;
    void Render();
    bool SaveScreenshot(const std::string& path);
    // The --dump-state document.
    void Dump(StateDump& root);

    void Quit() { quitRequested_ = true; }
    // Opens a web page in the system's browser; headless runs log it instead.
    void OpenLink(const std::string& url);
    bool QuitRequested() const { return quitRequested_; }

private:
    void ReadSceneList();
    Result<void> BuildScene(const std::string& path, LevelBlueprint blueprint);
    void FinishBackgroundLoad();
    // Progress mark of a background load being read (SceneLoad::kRead once read).
    static constexpr float kReadStarted = 0.1f;
    struct Background {
        std::shared_ptr<SceneLoad> load;
        std::future<LevelBlueprint> reading;
        LevelBlueprint blueprint;  // once read
        bool read = false;
        bool held = false;         // waits for AllowSceneActivation
    };
    Background background_;
    EngineOptions options_;
    std::string assetsDir_;
    std::string dataDir_;
    Time time_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Sequences> sequences_;
    std::unique_ptr<Vibrator> vibrator_;
    std::unique_ptr<WallClock> clock_;
    std::unique_ptr<UiSystem> ui_;
    std::vector<std::string> sceneNames_;
    std::vector<std::string> scenePaths_;
    std::string pendingScene_;
    std::string currentScenePath_;
    bool quitRequested_ = false;
    double physicsAccumulator_ = 0;
    InputScript* script_ = nullptr;
};

}  // namespace sq
