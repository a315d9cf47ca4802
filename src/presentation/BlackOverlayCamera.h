#pragma once
// A second camera of a level that must frame exactly what the main camera
// frames (same place, same view size); which layers it draws is scene data.
// The camera code calls ManualUpdate after every rig step. After a scene
// change it looks the main camera up again.
#include <string>

#include "platform/Event.h"
#include "platform/Object.h"

namespace sq {

class Camera;

class BlackOverlayCamera : public Component {
public:
    // ---- engine calls ----
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- operations ----
    void ManualUpdate();
    void LevelFinishedLoading(const std::string& scene);
    void SceneUnloaded(const std::string& scene);
    bool Initialized() const { return _initialized; }

private:
    void Initialize();

    Weak<Camera> _camera;
    Weak<Camera> _mainCamera;
    Weak<Object> _mainCameraTransform;  // the main camera's object, whose transform is copied
    bool _initialized = false;
    Event<const std::string&>::Token _loadedToken = 0;
    Event<const std::string&>::Token _unloadingToken = 0;
};

}  // namespace sq
