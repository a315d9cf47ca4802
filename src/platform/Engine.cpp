#include "platform/Engine.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include <SDL.h>

#include "platform/Audio.h"
#include "platform/DeviceInput.h"
#include "platform/Input.h"
#include "platform/LevelLoader.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Prefabs.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Sequence.h"
#include "platform/StateDump.h"
#include "platform/Storage.h"
#include "platform/Vibrator.h"
#include "platform/WallClock.h"
#include "platform/UiSystem.h"

namespace sq {
namespace {

std::string ExecutableDir() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    buffer[n] = 0;
    return std::filesystem::path(buffer).parent_path().string();
}

// The assets folder: SQUIDGE_ASSETS, else the first "assets" folder found
// next to the executable or above it (a build tree sits below the source).
std::string FindAssetsDir() {
    if (const char* env = std::getenv("SQUIDGE_ASSETS"); env && *env) return env;
    std::filesystem::path dir = ExecutableDir();
    for (int i = 0; i < 5 && !dir.empty(); ++i) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir / "assets" / "scenes.json", ec)) return (dir / "assets").string();
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return "assets";
}

}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    assetsDir_ = options_.assetsDir.empty() ? FindAssetsDir() : options_.assetsDir;
    // A headless run (a test, a replay, a tool) given no data folder starts
    // from the defaults and writes nowhere: the player's own settings must
    // not change its result, and it must not change them.
    if (!options_.dataDir.empty()) dataDir_ = options_.dataDir;
    else if (!options_.headless) dataDir_ = DefaultDataDir();
    if (!dataDir_.empty() && !EnsureDirectory(dataDir_))
        Log::Warning("cannot create the data folder " + dataDir_ + "; progress will not be kept");
    random_ = std::make_unique<Random>(options_.seed);
    sequences_ = std::make_unique<Sequences>();
    vibrator_ = std::make_unique<Vibrator>();
    clock_ = std::make_unique<WallClock>();
    input_ = std::make_unique<Input>();
    prefs_ = std::make_unique<Preferences>(dataDir_.empty() ? std::string() : dataDir_ + "/prefs.json");
    physics_ = std::make_unique<Physics>();
    audio_ = std::make_unique<Audio>(options_.audio);
    render_ = std::make_unique<RenderSystem>(options_.headless, options_.width, options_.height, assetsDir_);
    ui_ = std::make_unique<UiSystem>(*input_, *render_);
    scene_ = std::make_unique<Scene>(*this);
    ReadSceneList();
}

Engine::~Engine() {
    // The scene first: its components unregister from the services.
    sequences_->Clear();
    scene_.reset();
    ui_.reset();
    render_.reset();
    audio_.reset();
    physics_.reset();
}

void Engine::ReadSceneList() {
    std::string path = assetsDir_ + "/scenes.json";
    auto text = ReadWholeFile(path);
    if (!text.ok()) {
        Log::Warning("no scene list: " + text.error().Describe());
        return;
    }
    try {
        auto doc = nlohmann::json::parse(text.value());
        for (const auto& entry : doc.at("scenes")) {
            sceneNames_.push_back(entry.at("name").get<std::string>());
            scenePaths_.push_back(entry.at("path").get<std::string>());
        }
    } catch (const std::exception& e) {
        sceneNames_.clear();
        scenePaths_.clear();
        Log::Error(path + ": " + e.what());
    }
}

int Engine::SceneIndex(const std::string& name) const {
    auto it = std::find(sceneNames_.begin(), sceneNames_.end(), name);
    return it == sceneNames_.end() ? -1 : static_cast<int>(it - sceneNames_.begin());
}

std::string Engine::ScenePath(const std::string& nameOrPath) const {
    int index = SceneIndex(nameOrPath);
    if (index >= 0) return assetsDir_ + "/" + scenePaths_[static_cast<size_t>(index)];
    std::string inLevels = assetsDir_ + "/levels/" + nameOrPath + ".tmj";
    if (FileExists(inLevels)) return inLevels;
    return nameOrPath;
}

std::string Engine::SceneNameOf(const std::string& path) const {
    // A listed scene is called by its name in the list (which may hold
    // spaces a file name would rather not); any other level by its file's.
    for (size_t i = 0; i < scenePaths_.size(); ++i)
        if (path == assetsDir_ + "/" + scenePaths_[i]) return sceneNames_[i];
    return std::filesystem::path(path).stem().string();
}

void Engine::LoadScene(const std::string& nameOrPath) { pendingScene_ = nameOrPath; }

Result<void> Engine::LoadSceneNow(const std::string& nameOrPath) {
    const std::string path = ScenePath(nameOrPath);
    return BuildScene(path, ReadLevel(path, assetsDir_));
}

std::shared_ptr<const SceneLoad> Engine::LoadSceneInBackground(const std::string& nameOrPath,
                                                               SceneActivation activation) {
    if (background_.load) {
        // The one it replaces is never built: its waiters must not wait for ever.
        background_.load->superseded = true;
        background_.load->done = true;
    }
    auto load = std::make_shared<SceneLoad>();
    load->path = ScenePath(nameOrPath);
    load->scene = SceneNameOf(load->path);
    load->progress = kReadStarted;
    // Reading and checking touch no scene and no service: safe off the main thread.
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the reading runs when the frame ends.
    constexpr auto kPolicy = std::launch::deferred;
#else
    constexpr auto kPolicy = std::launch::async;
#endif
    background_ = {load, std::async(kPolicy, [path = load->path, assets = assetsDir_] {
                       return ReadLevel(path, assets);
                   }), {}, false, activation == SceneActivation::Held};
    return load;
}

void Engine::AllowSceneActivation(const SceneLoad& load) {
    if (background_.load.get() == &load) background_.held = false;
}

void Engine::FinishBackgroundLoad() {
    if (!background_.load) return;
    if (!background_.read) {
        // Headless runs wait for the reading, so they replay bit for bit; a
        // window keeps drawing frames until it is done.
        if (!options_.headless && background_.reading.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
            return;
        background_.blueprint = background_.reading.get();
        background_.read = true;
        background_.load->progress = SceneLoad::kRead;
    }
    if (background_.held) return;
    std::shared_ptr<SceneLoad> load = std::move(background_.load);
    LevelBlueprint blueprint = std::move(background_.blueprint);
    background_ = {};
    const Result<void> built = BuildScene(load->path, std::move(blueprint));
    load->failed = !built.ok();
    load->progress = 1;
    load->done = true;
}

Result<void> Engine::BuildScene(const std::string& path, LevelBlueprint blueprint) {
    std::string name = SceneNameOf(path);
    int index = SceneIndex(name);
    if (!scene_->Name().empty()) SceneUnloading.Raise(scene_->Name());
    scene_->Clear();
    physics_->ResetContacts();
    scene_->BeginBuild(name, index);
    Result<void> result = BuildLevel(blueprint, *scene_);
    if (!result.ok()) {
        scene_->AbandonBuild();
        Log::Error("the level did not load: " + result.error().Describe());
        return result;
    }
    currentScenePath_ = path;
    scene_->EndBuild();
    SceneLoaded.Raise(name);
    return {};
}

Object* Engine::Instantiate(const std::string& prefab, Vec3 position, Object* parent) {
    auto result = InstantiatePrefab(assetsDir_, prefab, *scene_, parent, position);
    if (!result.ok()) {
        Log::Error("cannot instantiate " + prefab + ": " + result.error().Describe());
        return nullptr;
    }
    return result.value();
}

Object* Engine::InstantiateFromPool(const std::string& prefab, Vec3 position) {
    if (Object* rested = scene_->TakePooled(prefab, position)) return rested;
    Object* made = Instantiate(prefab, position);
    if (made) scene_->MakePooled(*made, prefab, position);
    return made;
}

void Engine::Step(float dt) {
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    const uint64_t frame = time_.frameCount;
    sequences_->BeginFrame(frame);

    input_->BeginFrame();
    if (!options_.headless && !PumpDeviceEvents(*input_, *render_)) quitRequested_ = true;
    if (script_) script_->Apply(frame, *input_);

    const float unscaled = dt;
    const float scaled = std::min(dt, time_.maximumDeltaTime) * std::max(0.0f, time_.timeScale);
    time_.unscaledDeltaTime = unscaled;

    scene_->RunFirstFrames();

    // Fixed physics steps on scaled time; the small epsilon keeps 50 Hz steps
    // from drifting against 60 Hz frames through rounding.
    physicsAccumulator_ += scaled;
    const double step = time_.fixedDeltaTime;
    if (step > 0) {
        time_.inPhysicsStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        while (physicsAccumulator_ + 1e-9 >= step) {
            physicsAccumulator_ -= step;
            time_.fixedTime += step;
            scene_->RunPhysicsStep();
            physics_->Step(*scene_);
        }
        time_.inPhysicsStep = false;
    }

    time_.deltaTime = scaled;
    time_.time += scaled;
    time_.unscaledTime += unscaled;

    scene_->RunFirstFrames();
    ui_->Update(unscaled);
    scene_->RunFrame();
    sequences_->Advance(scaled, unscaled);
    scene_->RunAfterFrame();
    if (!options_.headless && options_.render) render_->Render(*scene_);

    scene_->FlushDestroyed();
    ++time_.frameCount;
    // The frame's settings changes reach the disk in one write.
    prefs_->EndOfFrame();
    if (!pendingScene_.empty()) {
        std::string next = std::move(pendingScene_);
        pendingScene_.clear();
        (void)LoadSceneNow(next);
    }
    FinishBackgroundLoad();
}

void Engine::OpenLink(const std::string& url) {
    // Headless runs (tests, replays) never leave the process; they say what they would open.
    if (options_.headless || SDL_OpenURL(url.c_str()) != 0) Log::Info("open link: " + url);
}

void Engine::Render() { render_->Render(*scene_); }

bool Engine::SaveScreenshot(const std::string& path) { return render_->SavePng(path); }

void Engine::Dump(StateDump& root) {
    root.Set("scene", scene_->Name());
    root.Set("frame", time_.frameCount);
    root.Set("time", time_.time);
    std::vector<Object*> objects;
    scene_->AllObjects(objects);
    for (Object* o : objects) {
        StateDump entry = root.Append(o->Cosmetic() ? "decoration" : "objects");
        entry.Set("name", o->Name());
        entry.Set("active", o->ActiveInHierarchy());
        entry.Set("position", o->GetTransform().Position());
    }
    scene_->ForEachComponent([&](Component& c) { c.DumpState(root); }, true);
    audio_->DumpState(root);
    // The settings the run played with: they change what it does.
    prefs_->DumpState(root);
    root.Set("hash", std::to_string(root.Hash("hash,decoration")));
}

}  // namespace sq
