/*
 * Keeps this object's camera on the main camera's position and view size. Initialize finds both
 * cameras; a scene unload marks the pair stale, and the next load or ManualUpdate looks them up
 * again. The scene subscriptions last only while the component is enabled.
 */
#include "presentation/BlackOverlayCamera.h"

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

void BlackOverlayCamera::OnCreate() { Initialize(); }

void BlackOverlayCamera::OnEnable() {
    Engine& engine = GetScene().GetEngine();
    _loadedToken = engine.SceneLoaded.Subscribe([this](const std::string& scene) { LevelFinishedLoading(scene); });
    _unloadingToken = engine.SceneUnloading.Subscribe([this](const std::string& scene) { SceneUnloaded(scene); });
}

void BlackOverlayCamera::OnDisable() {
    Engine& engine = GetScene().GetEngine();
    engine.SceneLoaded.Unsubscribe(_loadedToken);
    engine.SceneUnloading.Unsubscribe(_unloadingToken);
    _loadedToken = _unloadingToken = 0;
}

void BlackOverlayCamera::LevelFinishedLoading(const std::string& /*scene*/) {
    if (!_initialized) Initialize();
}

void BlackOverlayCamera::SceneUnloaded(const std::string& /*scene*/) { _initialized = false; }

void BlackOverlayCamera::Initialize() {
    Camera* own = GetComponent<Camera>();
    // The tagged main camera first: the render system's pick could be this
    // very camera when the main one is not tagged.
    Camera* main = nullptr;
    // A tagged object whose camera is this one, or that has none, leaves main null, and the render
    // system is asked instead.
    if (Object* tagged = GetScene().FindWithTag("MainCamera"))
        if (Camera* c = tagged->GetComponent<Camera>(); c != own) main = c;
    if (!main) {
        Camera* picked = GetScene().GetEngine().GetRender().MainCamera();
        if (picked != own) main = picked;
    }
    _camera = own;
    _mainCamera = main;
    _mainCameraTransform = main ? &main->GetObject() : nullptr;
    // Without a main camera yet, the next update tries again.
    _initialized = own && main;
}

void BlackOverlayCamera::ManualUpdate() {
    // The weak references can empty when a camera is destroyed without a scene change, so they are
    // checked along with the flag.
    if (!_initialized || !_mainCamera || !_camera) Initialize();
    if (!_initialized) return;
    Camera* main = _mainCamera.get();
    Object* mainObject = _mainCameraTransform.get();
    if (!main || !mainObject) return;
    // The whole position is copied, depth included; rotation is left alone.
    GetTransform().SetPosition(mainObject->GetTransform().Position());
    _camera->orthographicSize = main->orthographicSize;
}

static const auto kBlackOverlayCameraType = ComponentType<BlackOverlayCamera>("BlackOverlayCamera");

}  // namespace sq
