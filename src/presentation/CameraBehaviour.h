#pragma once
// The game's hold on the main camera: the component on the main camera
// object that everything else calls to focus, place, zoom and shake the
// view. The following itself is the rig's (CameraFollow and friends on the
// same object); this drives it once per frame, right after the player has
// moved, and vibrates the device before every shake when vibration is on.
//
// The static operations act on the given scene's rig and work without an
// instance; with no rig in the scene they do nothing.
#include <source_location>

#include "core/Enums.h"
#include "core/IPlayerCamera.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class BlackOverlayCamera;
class Camera;
class CameraFollow;
class CameraInfluenceTrigger;
class CameraOverride;
class CameraShake;
class CameraZoomTrigger;
class Character2DPhysics;

class CameraBehaviour : public Component, public IPlayerCamera {
public:
    // The depth every camera the game places stands at.
    static constexpr float kCameraDepth = -100;

    // ---- designer fields ----
    // The object holding the rig's CameraOverride (empty: this object).
    Weak<Object> _overridePosition;
    // The slower background layer camera: the child "ParallaxCamera (0.25)",
    // found at creation; null when the rig has none.
    Weak<Camera> BackgroundCamera;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    // The scene's first CameraBehaviour; null in scenes without one.
    static CameraBehaviour* Main(Scene& scene);
    // The point of the scene's player the camera follows: its "Anchor" child.
    static Transform* PlayerAnchor(Scene& scene);

    // ---- operations on the scene's rig ----
    // Follows only the player from now on; `centerOnPlayer` jumps there at once.
    static void FocusCameraOnPlayer(Scene& scene, bool centerOnPlayer,
                                    std::source_location caller = std::source_location::current());
    static void AddPlayerToCamera(Scene& scene);
    void FollowPlayer() override { AddPlayerToCamera(GetScene()); }
    void SnapToTrigger(Object& triggerHolder) override { SetImmediatelyToTrigger(GetScene(), &triggerHolder); }
    static void AddCameraTarget(Scene& scene, Transform& target, float followSmoothness);
    // No targets and no following: the camera stays where it is.
    static void RemoveAllCameraTargets(Scene& scene);
    static void SetCameraPosition(Scene& scene, Vec3 position);  // z ignored
    // The main camera and every camera below it.
    static void SetCameraZoom(Scene& scene, float zoom);
    static void SetImmediatelyToTrigger(Scene& scene, CameraZoomTrigger* zoomTrigger,
                                        CameraInfluenceTrigger* influenceTrigger);
    static void SetImmediatelyToTrigger(Scene& scene, Object* triggerHolder);

    // ---- operations on this camera ----
    void ShakeCamera(int preset);
    void OffsetCamera(COLLISIONSIDE side);
    void OffsetCamera(float duration, Vec2 strength, float initialAngle, float smoothness);
    void Shake(float duration, Vec2 strength, int vibrato, float randomness, float initialAngle, Vec3 rotation,
               float smoothness);
    // One step of the rig, then the overlay camera copies the result.
    void UpdateCamera(float dt);
    void ResetCameraSize();
    void SetViewOnPlayer();
    void SetCameraBackgroundColor(Color color);
    void TakeControlOfCamera(Vec3 position, float size);
    void GiveBackControlOfCamera();

private:
    CameraFollow* Rig() const;
    CameraShake* Shaker() const;
    CameraOverride* Override() const;
    void FindPlayer();
    void BeforeShake();

    Weak<Character2DPhysics> _playerPhysicsBody;
    Weak<BlackOverlayCamera> _blackOverlayCamera;
    Weak<CameraShake> _subscribedShaker;
    Event<float>::Token _updateToken = 0;
    Event<>::Token _shakeToken = 0;
};

}  // namespace sq
