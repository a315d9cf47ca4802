/*
 * Drives the scene's camera rig and offers the focus, zoom, shake and takeover calls around it.
 * Creation puts the rig in manual stepping and subscribes to the player's physics body, so each
 * finished character update runs UpdateCamera, which steps the rig and then the overlay camera. A
 * second subscription, on the shaker, buzzes the device as a shake starts. Static calls look up
 * the scene's main rig themselves, while Rig and Shaker prefer a component on this object and fall
 * back to the scene's.
 */
#include "presentation/CameraBehaviour.h"

#include <string>
#include <vector>

#include "character/Character2DPhysics.h"
#include "character/CharacterBehaviour.h"
#include "core/StringHelper.h"
#include "core/VibrationController.h"
#include "platform/CameraFollow.h"
#include "platform/CameraInfluenceTrigger.h"
#include "platform/CameraOverride.h"
#include "platform/CameraShake.h"
#include "platform/CameraZoomTrigger.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "presentation/BlackOverlayCamera.h"
#include "presentation/MusicManager.h"

namespace sq {
namespace {

// Half the view height of a normal level view.
constexpr float kNormalViewSize = 540;  // world units
// Every shake starts with this short buzz while vibration is on.
constexpr long kShakeVibrationMilliseconds = 20;
constexpr const char* kBackgroundCameraName = "ParallaxCamera (0.25)";

Camera* MainCamera(Scene& scene) { return scene.GetEngine().GetRender().MainCamera(); }

// Keeps what follows the last slash: "src/game/Level.cpp" becomes "Level.cpp", and a path without
// a slash is returned whole.
std::string FileName(const char* path) {
    const std::string p(path);
    const size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

}  // namespace

// ---- engine calls ----

void CameraBehaviour::OnCreate() {
    FindPlayer();
    _blackOverlayCamera = GetScene().FindFirst<BlackOverlayCamera>();
    // Hands the stepping to UpdateCamera, so the view is placed from the character's finished
    // position and not the previous one.
    if (CameraFollow* rig = Rig()) rig->ManualStepping = true;
    if (Transform* child = GetTransform().Find(kBackgroundCameraName))
        BackgroundCamera = child->GetObject().GetComponent<Camera>();
    if (CameraShake* shaker = Shaker()) {
        // Remembered because Shaker() could find a different component later, and the token
        // belongs to this one.
        _subscribedShaker = shaker;
        _shakeToken = shaker->ShakeStarting.Subscribe([this] { BeforeShake(); });
    }
}

void CameraBehaviour::OnFirstFrame() {
    // A player made after the camera (placed by code, not by the level) is
    // picked up here.
    if (!_playerPhysicsBody) FindPlayer();
}

// Both handlers capture this, so they must be removed before the component goes. The weak
// references skip a body or shaker that has already been destroyed.
void CameraBehaviour::OnDestroy() {
    if (Character2DPhysics* body = _playerPhysicsBody.get()) body->OnFinishUpdateCharacter.Unsubscribe(_updateToken);
    if (CameraShake* shaker = _subscribedShaker.get()) shaker->ShakeStarting.Unsubscribe(_shakeToken);
    _playerPhysicsBody.reset();
    _subscribedShaker.reset();
}

// Call only while no body is held: a second subscription would overwrite the token, and OnDestroy
// could then remove only the newer one. When the scene has no body yet, nothing changes and
// OnFirstFrame tries once more.
void CameraBehaviour::FindPlayer() {
    Character2DPhysics* body = GetScene().FindFirst<Character2DPhysics>();
    if (!body) return;
    _playerPhysicsBody = body;
    _updateToken = body->OnFinishUpdateCharacter.Subscribe([this](float dt) { UpdateCamera(dt); });
}

CameraBehaviour* CameraBehaviour::Main(Scene& scene) { return scene.First<CameraBehaviour>(); }

// Tries the behaviour's own anchor, then the "Anchor" child of the object tagged Player, then that
// object itself. The result is null when none of these exists, so callers must check.
Transform* CameraBehaviour::PlayerAnchor(Scene& scene) {
    if (const CharacterBehaviour* player = CharacterBehaviour::Instance(scene))
        if (Object* anchor = player->PlayerAnchor.get()) return &anchor->GetTransform();
    // Without the behaviour (switched off, or a scene of physics alone) the
    // anchor is still the player's child of that name.
    Object* player = scene.FindWithTag("Player");
    if (!player) return nullptr;
    Transform* anchor = player->GetTransform().Find("Anchor");
    return anchor ? anchor : &player->GetTransform();
}

CameraFollow* CameraBehaviour::Rig() const {
    if (CameraFollow* own = GetComponent<CameraFollow>()) return own;
    return CameraFollow::Main(GetScene());
}

CameraShake* CameraBehaviour::Shaker() const {
    if (CameraShake* own = GetComponent<CameraShake>()) return own;
    return CameraShake::Main(GetScene());
}

// An assigned holder without a CameraOverride is treated like an empty one: the search falls back
// to this object, and the result can still be null.
CameraOverride* CameraBehaviour::Override() const {
    if (const Object* holder = _overridePosition.get())
        if (CameraOverride* o = holder->GetComponent<CameraOverride>()) return o;
    return GetComponent<CameraOverride>();
}

void CameraBehaviour::BeforeShake() {
    // The music manager keeps the setting; scenes without one (tests, tools)
    // read the same key with its documented default.
    const MusicManager* music = MusicManager::Instance(GetScene());
    const bool on = music ? music->Vibrate() : StringHelper::GetInt(GetEngine().GetPrefs(), StringHelper::Vibrate) == 1;
    if (on) VibrationController::Vibrate(GetEngine().GetVibrator(), kShakeVibrationMilliseconds);
}

// ---- static operations ----

void CameraBehaviour::FocusCameraOnPlayer(Scene& scene, bool centerOnPlayer, std::source_location caller) {
    // The caller argument defaults to the place of the call, so the log names who refocused the
    // camera. It is written even when no rig exists and nothing else happens.
    Log::Info(std::string("added player: ") + caller.function_name() + " (" + FileName(caller.file_name()) + ":" +
              std::to_string(caller.line()) + ")");
    CameraFollow* rig = CameraFollow::Main(scene);
    if (!rig) return;
    // Cleared before adding, so the player's anchor is the only target left; AddPlayerToCamera
    // skips this and keeps the others.
    rig->RemoveAllTargets(0);
    if (Transform* anchor = PlayerAnchor(scene)) rig->AddTarget(*anchor, 1, 1, 0, {0, 0});
    rig->FollowHorizontal = true;
    rig->FollowVertical = true;
    // Must follow the add: centering earlier would work from a rig with no targets.
    if (centerOnPlayer) rig->CenterOnTargets();
}

void CameraBehaviour::AddPlayerToCamera(Scene& scene) {
    CameraFollow* rig = CameraFollow::Main(scene);
    if (!rig) return;
    if (Transform* anchor = PlayerAnchor(scene)) rig->AddTarget(*anchor, 1, 1, 0, {0, 0});
    rig->FollowHorizontal = true;
    rig->FollowVertical = true;
}

// Other targets stay. The smoothness is set on the rig for both axes, not just for this target,
// and nothing here restores the old value.
void CameraBehaviour::AddCameraTarget(Scene& scene, Transform& target, float followSmoothness) {
    CameraFollow* rig = CameraFollow::Main(scene);
    if (!rig) return;
    rig->AddTarget(target, 1, 1, 0, {0, 0});
    rig->FollowHorizontal = true;
    rig->FollowVertical = true;
    rig->HorizontalFollowSmoothness = followSmoothness;
    rig->VerticalFollowSmoothness = followSmoothness;
}

void CameraBehaviour::RemoveAllCameraTargets(Scene& scene) {
    CameraFollow* rig = CameraFollow::Main(scene);
    if (!rig) return;
    rig->RemoveAllTargets(0);
    rig->FollowHorizontal = false;
    rig->FollowVertical = false;
}

void CameraBehaviour::SetCameraPosition(Scene& scene, Vec3 position) {
    if (CameraFollow* rig = CameraFollow::Main(scene)) rig->MoveCameraInstantly(position.xy());
}

void CameraBehaviour::SetCameraZoom(Scene& scene, float zoom) {
    Camera* main = MainCamera(scene);
    if (!main) return;
    // A size ease under way would undo the new size on its next step.
    if (CameraFollow* rig = main->GetComponent<CameraFollow>()) rig->ChangeSize(zoom, 0, EaseType::Linear);
    std::vector<Camera*> cameras;
    main->GetObject().GetComponentsInChildren(cameras, true);
    for (Camera* c : cameras) c->orthographicSize = zoom;
}

// The two halves are independent: a missing zoom trigger is logged but the camera still moves, and
// a missing influence trigger leaves the zoom applied. Without a rig the errors are still logged.
void CameraBehaviour::SetImmediatelyToTrigger(Scene& scene, CameraZoomTrigger* zoomTrigger,
                                              CameraInfluenceTrigger* influenceTrigger) {
    CameraFollow* rig = CameraFollow::Main(scene);
    if (zoomTrigger) {
        if (rig) rig->ChangeSize(zoomTrigger->TargetZoom, 0, EaseType::Linear);
    } else {
        Log::Error("No zoom trigger component on passed object");
    }
    if (!influenceTrigger) {
        Log::Error("No influence trigger component on passed object");
        return;
    }
    if (rig) rig->MoveCameraInstantly(influenceTrigger->FocusPoint());
}

void CameraBehaviour::SetImmediatelyToTrigger(Scene& scene, Object* triggerHolder) {
    SetImmediatelyToTrigger(scene, triggerHolder ? triggerHolder->GetComponent<CameraZoomTrigger>() : nullptr,
                            triggerHolder ? triggerHolder->GetComponent<CameraInfluenceTrigger>() : nullptr);
}

// ---- operations on this camera ----

void CameraBehaviour::ShakeCamera(int preset) {
    CameraShake* shaker = Shaker();
    if (!shaker) return;
    // A running shake is stopped before the preset starts; the other shake calls here do not stop
    // one first.
    shaker->StopShaking();
    shaker->ShakePreset(preset);
}

void CameraBehaviour::OffsetCamera(COLLISIONSIDE side) {
    CameraShake* shaker = Shaker();
    if (!shaker) return;
    if (side == COLLISIONSIDE::BOTTOM) shaker->ShakePreset("OffsetDown");
    else if (side == COLLISIONSIDE::TOP) shaker->ShakePreset("OffsetUp");
}

void CameraBehaviour::OffsetCamera(float duration, Vec2 strength, float initialAngle, float smoothness) {
    if (CameraShake* shaker = Shaker()) shaker->Shake(duration, strength, 1, 0, initialAngle, {}, smoothness);
}

void CameraBehaviour::Shake(float duration, Vec2 strength, int vibrato, float randomness, float initialAngle,
                            Vec3 rotation, float smoothness) {
    if (CameraShake* shaker = Shaker())
        shaker->Shake(duration, strength, vibrato, randomness, initialAngle, rotation, smoothness);
}

// The order matters: the overlay copies the main camera's position and size, so running it first
// would leave it one step behind.
void CameraBehaviour::UpdateCamera(float dt) {
    if (CameraFollow* rig = Rig()) rig->Step(dt);
    if (BlackOverlayCamera* overlay = _blackOverlayCamera.get()) overlay->ManualUpdate();
}

void CameraBehaviour::ResetCameraSize() {
    // A half height of 540 shows 1080 world units from top to bottom.
    SetCameraZoom(GetScene(), kNormalViewSize);
    Camera* main = MainCamera(GetScene());
    if (!main) return;
    const Vec3 own = GetTransform().Position();
    main->GetTransform().SetPosition({own.x, own.y, kCameraDepth});
}

// Looks the player up by name and, unlike PlayerAnchor, does nothing if the "Anchor" child is
// missing. It moves this object directly and leaves the rig's targets as they are.
void CameraBehaviour::SetViewOnPlayer() {
    Object* player = GetScene().FindObject("Player");
    Transform* anchor = player ? player->GetTransform().Find("Anchor") : nullptr;
    if (!anchor) return;
    const Vec3 p = anchor->Position();
    GetTransform().SetPosition({p.x, p.y, kCameraDepth});
}

void CameraBehaviour::SetCameraBackgroundColor(Color color) {
    if (Camera* background = BackgroundCamera.get()) background->background = color;
}

void CameraBehaviour::TakeControlOfCamera(Vec3 position, float size) {
    if (CameraOverride* o = Override()) o->Override(position, size);
    else Log::Warning("CameraBehaviour on " + GetObject().Name() + ": no camera override to take control with");
}

void CameraBehaviour::GiveBackControlOfCamera() {
    if (CameraOverride* o = Override()) o->Release();
}

static const auto kCameraBehaviourType =
    ComponentType<CameraBehaviour>("CameraBehaviour").Field("_overridePosition", &CameraBehaviour::_overridePosition);

}  // namespace sq
