#include "character/CharacterBehaviour.h"

#include <cmath>
#include <functional>
#include <string>

#include "character/Character2DPhysics.h"
#include "character/CharacterInput.h"
#include "character/DrawCharacter.h"
#include "character/Joystick.h"
#include "character/TouchControls.h"
#include "core/StringHelper.h"
#include "core/UtilityFunctions.h"
#include "platform/CameraShake.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "platform/Tween.h"
#include "presentation/MusicManager.h"
#include "terrain/MalleablePlatform.h"

namespace sq {

namespace {

constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kRight{1, 0, 0};
constexpr Vec2 kLeft2{-1, 0};

// A dash that has not reached its distance after this long is blocked.
constexpr float kDashTimeout = 3.0f;  // seconds
// Dashes in water run at this fraction of their speed.
constexpr float kWaterDashFactor = 0.5f;
// Squash probes: how far a wall on the right and a ceiling are looked for.
constexpr float kSquashWallProbe = 26.0f;     // units
constexpr float kSquashCeilingProbe = 22.0f;  // units
// A wall counts as flat when its normal is this close to pointing left.
constexpr float kFlatWallAngle = 0.01f;  // degrees
// A rest width below this is the tall shape: unsquashing it widens it.
constexpr float kLongShapeWidth = 48.0f;  // units
// Death: the colour fades over this long, then the blob shatters, and the
// level resets a moment later.
constexpr float kCrystalizeTime = 0.5f;   // seconds
constexpr float kResetDelay = 0.3f;       // seconds
constexpr float kEffectLifetime = 2.0f;   // seconds before a spawned effect is removed
constexpr int kDeadEyesOrder = 7000;      // the eyes stay above the black overlay
constexpr float kLandingDelay = 0.4f;     // seconds between two landing sounds
// Grounded sprite probes from the bottom corners.
constexpr float kGroundedSpriteProbe = 24.0f;  // units
// Contact search for malleable platforms.
constexpr float kContactSearchLength = 2.0f;   // units
constexpr float kSideProbeLift = 0.3f;         // units
constexpr float kSideProbeLength = 10.0f;      // units
constexpr float kSideProbeMinAngle = 1.0f;     // degrees

// The "die ten times" achievement comes with the tenth death.
constexpr int kDieAchievementCount = 9;


}  // namespace

// ---- engine calls ----

void CharacterBehaviour::OnCreate() {
    Singleton<CharacterBehaviour>::OnCreate();
    if (IsDestroyed()) return;

    SquashStates.Initialize(SHAPE::Normal);
    _physics = GetComponent<Character2DPhysics>();
    _input = GetComponent<CharacterInput>();
    _drawCharacter = GetComponent<DrawCharacter>();
    _collider = GetComponent<PolygonCollider>();
    _playerLayerMask = Layers::Mask({"Player"});
    _platformLayerMask = Layers::Mask({"Platform"});
    if (!_physics || !_input || !_drawCharacter)
        Log::Error("CharacterBehaviour on " + GetObject().Name() +
                   ": needs Character2DPhysics, CharacterInput and DrawCharacter on the same object");

    if (_drawCharacter) {
        const Vec2 size = SquashStates.Normal().Size;
        if (!(_drawCharacter->Size == size)) {
            // The drawing may already be built at its own size: rebuild it
            // at the Normal shape's, before the physics reads the ring.
            if (_drawCharacter->Vertices().empty()) _drawCharacter->Size = size;
            else _drawCharacter->CreateCharacter(size);
        }
    }

    Joystick* joystick = Joystick::FindOrCreate(GetScene());
    _joystick = joystick;
    _controls = joystick ? joystick->GetComponentInParent<TouchControls>() : nullptr;

    _stateMachine.AddState(MOVEMENTSTATE::NORMAL, [this] { NormalStart(); }, [this] { NormalUpdate(); }, nullptr);
    _stateMachine.AddState(MOVEMENTSTATE::DASHING, [this] { StartDashing(); }, [this] { DashingUpdate(); },
                           [this] { DashingExit(); });
    _stateMachine.AddState(MOVEMENTSTATE::FROZEN, [this] { FrozenStart(); }, [this] { FrozenUpdate(); },
                           [this] { FrozenExit(); });
    _stateMachine.ChangeState(MOVEMENTSTATE::NORMAL);

    if (!PlayerAnchor)
        if (Transform* anchor = GetTransform().Find("Anchor")) PlayerAnchor = &anchor->GetObject();
    // The streak effect plays while its object is active.
    if (Object* streak = DashStreakParticleTransform.get()) streak->SetActive(false);
}

void CharacterBehaviour::OnFrame() {
    // Touches and devices first, so that this frame's input is seen now.
    if (TouchControls* controls = _controls.get()) controls->Poll();
    _stateMachine.Update();
    if (_input && _input->Enabled()) AnimationTransitions();
}

void CharacterBehaviour::OnAfterFrame() {
    const Joystick* joystick = _joystick.get();
    num2 = joystick ? Sign(joystick->inputVector.x) : 0.0f;
}

void CharacterBehaviour::DumpState(StateDump& root) const {
    StateDump player = root.Child("player");
    player.Set("state", EnumName(MovementStateNames(), static_cast<int>(CurrentMovementState())));
    player.Set("shape", EnumName(ShapeNames(), static_cast<int>(SquashStates.CurrentState().Shape)));
    StateDump flags = player.Child("dashFlags");
    flags.Set("up", CanDashUp);
    flags.Set("down", CanDownDash);
    flags.Set("side", CanSideDash);
    player.Set("hasControl", HasControl);
}

// ---- read-only ----

float CharacterBehaviour::Height() const { return _drawCharacter ? _drawCharacter->Size.y : 0.0f; }
float CharacterBehaviour::Width() const { return _drawCharacter ? _drawCharacter->Size.x : 0.0f; }
Joystick* CharacterBehaviour::GetJoystick() const { return _joystick.get(); }
bool CharacterBehaviour::IsGrounded() const { return _physics && _physics->Grounded; }

Vec3 CharacterBehaviour::PlayerCenter() const {
    Vec3 local = _physics ? _physics->GetCenterOfMass() : Vec3{};
    if (_drawCharacter) local += _drawCharacter->AdditionalOffset;
    return GetTransform().Position() + local;
}

Vec3 CharacterBehaviour::AnchorPosition() const {
    const Object* anchor = PlayerAnchor.get();
    return anchor ? anchor->GetTransform().Position() : GetTransform().Position();
}

// ---- movement state and control ----

void CharacterBehaviour::ChangeMovementState(MOVEMENTSTATE state) { _stateMachine.ChangeState(state); }

void CharacterBehaviour::KillMovement(bool retainGravity) {
    if (_physics) {
        _physics->Velocity = {};
        _physics->ApplyGravity = retainGravity;
    }
    if (_input) {
        _input->PlayerHMoveSpeed = 0;
        _input->PlayerHExternalSpeed = 0;
    }
    HasControl = false;
    ChangeMovementState(MOVEMENTSTATE::NORMAL);
}

void CharacterBehaviour::EnableMovement(bool givePlayerControl) {
    HasControl = givePlayerControl;
    if (_physics) {
        _physics->ApplyGravity = true;
        _physics->SetEnabled(true);
    }
}

void CharacterBehaviour::NoJumpOrDash() {
    HasControl = true;
    if (_input) _input->HasJumped = true;
    SetDashFlags(false);
}

void CharacterBehaviour::DisableMovementUntilGrounded() {
    if (_input) _input->HasJumped = true;
    SetDashFlags(false);
    HasControl = false;
}

void CharacterBehaviour::AddVelocity(Vec3 v) {
    if (_physics) _physics->Velocity += v;
    if (_input) {
        _input->ExternalForceMaxSpeed = std::fabs(v.x);
        _input->PlayerHExternalSpeed += v.x;
    }
}

void CharacterBehaviour::SetDashFlags(bool value) {
    CanDashUp = value;
    CanDownDash = value;
    CanSideDash = value;
}

void CharacterBehaviour::DeactivateDashStates() { SetDashFlags(false); }

void CharacterBehaviour::ResetDashStates() {
    if (!_noDashTimerOn) SetDashFlags(true);
}

void CharacterBehaviour::DeactivateDashStates(float time) { NoDashTimer(time); }

void CharacterBehaviour::ResetDashStatesAfterDashCoolDown() { NoDashTimer(DashCooldownTime); }

void CharacterBehaviour::NoDashTimer(float time) { StartSequence(*this, NoDashTimerRoutine(time), "noDash"); }

Sequence CharacterBehaviour::NoDashTimerRoutine(float time) {
    _noDashTimerOn = true;
    SetDashFlags(false);
    co_await Wait(time);
    _noDashTimerOn = false;
    ResetDashStates();
}

void CharacterBehaviour::NoMovementTimer(float time) {
    StartSequence(*this, NoMovementTimerRoutine(time), "noMovement");
}

Sequence CharacterBehaviour::NoMovementTimerRoutine(float time) {
    HasControl = false;
    Log::Info("Calling no moevement");
    co_await Wait(time);
    HasControl = true;
}

void CharacterBehaviour::TurnOffDashing(float time) {
    StartSequence(*this, TurnOffDashingRoutine(time), "turnOffDashing");
}

Sequence CharacterBehaviour::TurnOffDashingRoutine(float time) {
    AllowDashing = false;
    co_await Wait(time);
    AllowDashing = true;
}

void CharacterBehaviour::OnPause(bool paused) {
    // Only the change into the pause remembers the flag: a second pause
    // call must not overwrite it with the cleared value.
    if (paused) {
        if (!_paused) prePauseHasControl = HasControl;
        _paused = true;
        HasControl = false;
    } else {
        if (_paused) HasControl = prePauseHasControl;
        _paused = false;
    }
}

// ---- NORMAL ----

void CharacterBehaviour::NormalStart() {
    if (HasControl && _drawCharacter) _drawCharacter->CanAnimateEyes = true;
}

void CharacterBehaviour::NormalUpdate() {
    if (_input) _input->GetInput();
}

// ---- FROZEN ----

void CharacterBehaviour::FrozenStart() {
    if (_physics) {
        _physics->Velocity = {};
        _physics->ApplyGravity = false;
    }
    if (_input) _input->PlayerHExternalSpeed /= 3.0f;
    _stateTimer = 0;
}

void CharacterBehaviour::FrozenUpdate() {
    if (_input) _input->GetFrozenInput();
    // Steering away from the wall frees the blob (the change follows this
    // update): the frozen time no longer counts.
    if (CurrentMovementState() != MOVEMENTSTATE::FROZEN) return;
    _stateTimer += DeltaTime();
    if (_stateTimer >= SquashFrozenTime) ChangeMovementState(MOVEMENTSTATE::NORMAL);
}

void CharacterBehaviour::FrozenExit() {
    if (_physics) _physics->ApplyGravity = true;
}

// ---- DASHING ----

void CharacterBehaviour::StartDashing() {
    SetDashFlags(false);
    if (_physics) _physics->Velocity.x = 0;
    if (_input) {
        _input->PlayerHMoveSpeed = 0;
        _input->PlayerHExternalSpeed = 0;
    }
    _stateTimer = 0;
    PlaySound(dashSound);

    _dashStartPos = AnchorPosition();
    _dashPhase = DashPhase::Travel;
    _dashPhaseTime = 0;

    DashingUpdate();
    if (isShowDashEffect) ShowDashEffects();
}

void CharacterBehaviour::ShowDashEffects() {
    if (Object* walking = WalkingParticleSystem.get()) walking->SetActive(true);
    const Vec3 centre = PlayerCenter();
    if (Object* streak = DashStreakParticleTransform.get()) {
        streak->GetTransform().SetPosition(centre);
        streak->GetTransform().SetRotation(Vec2::Angle({0, 1}, DashVelocity.xy()));
        streak->SetActive(true);
    }
    if (!DashExplosionParticleSystem.empty())
        if (Object* burst = GetEngine().Instantiate(DashExplosionParticleSystem, centre)) {
            auto tint = [](Object* o, Color c) {
                if (!o) return;
                for (const auto& comp : o->Components())
                    if (auto* r = dynamic_cast<Renderer*>(comp.get())) r->material.SetColor("_StartColor", c);
            };
            const auto& children = burst->Children();
            if (_drawCharacter && children.size() > 0) tint(children[0], _drawCharacter->MainDashParticleColor);
            if (_drawCharacter && children.size() > 1) tint(children[1], _drawCharacter->AccentDashParticleColor);
            StartSequence(*this, DestroyAfter(burst, kEffectLifetime));
        }
}

// A dash runs in three phases: it travels toward its end point, leaves with
// its exit velocity on the frame after it got there, then lets normal input
// run for DashBufferTime before the state returns to normal.
void CharacterBehaviour::DashingUpdate() {
    if (!_physics) return;
    switch (_dashPhase) {
        case DashPhase::Travel: DashTravel(); break;
        case DashPhase::Leave: DashLeave(); break;
        case DashPhase::Buffer: DashBuffer(); break;
    }
}

void CharacterBehaviour::DashTravel() {
    const float m = InWater ? kWaterDashFactor : 1.0f;
    const Vec3 anchor = AnchorPosition();
    if (Vec3::Distance(anchor, _dashStartPos) >= DashDistance) {
        // Something else (a platform, a squasher) carried the blob to the
        // end of its dash: the dash is over, and leaves next frame.
        _dashPhase = DashPhase::Leave;
        return;
    }
    Vec3 v = DashVelocity * m;
    const Vec3 d = _physics->GetDisplacement(v);
    if (Vec3::Distance(anchor + d, _dashStartPos) > DashDistance) {
        // Aim exactly at the end point on the dash axis.
        const Vec3 target = _dashStartPos + DashVelocity.Normalized() * DashDistance;
        const Vec3 position = GetTransform().Position();
        Vec3 move = target - (anchor - position) - position;
        if (DashVelocity.x != 0) move.y = 0;
        else move.x = 0;
        move.z = 0;
        v = _physics->GetVelocity(move);
        _dashPhase = DashPhase::Leave;
    } else if (_dashPhaseTime > kDashTimeout) {
        _dashPhase = DashPhase::Leave;  // blocked
    }
    _dashPhaseTime += DeltaTime();
    _physics->Velocity = v;
    if (_input) _input->PlayerHMoveSpeed = _physics->Velocity.x;
}

void CharacterBehaviour::DashLeave() {
    // The exit velocity keeps the dash's speed along its axis.
    const float m = InWater ? kWaterDashFactor : 1.0f;
    Vec3& velocity = _physics->Velocity;
    if (DashVelocity.x == 0) velocity = {m * velocity.x, m * DashVelocity.y, 0};
    else velocity = {m * DashVelocity.x, m * velocity.y, 0};
    StopDashing();
    _dashPhase = DashPhase::Buffer;
    _dashPhaseTime = 0;
}

void CharacterBehaviour::DashBuffer() {
    if (_dashPhaseTime < DashBufferTime) {
        _dashPhaseTime += DeltaTime();
        NormalUpdate();
    } else {
        ChangeMovementState(MOVEMENTSTATE::NORMAL);
    }
}

void CharacterBehaviour::StopDashing() {
    HuggingWallDontSquash = false;
    if (_physics && _physics->Velocity.y > 0) _physics->Velocity.y *= 0.5f;
    if (IsGrounded()) ResetDashStatesAfterDashCoolDown();
}

void CharacterBehaviour::DashingExit() {
    // A dash that reached its end has stopped already (and started its
    // cool-down); only one cut short by a contact or a state change still
    // needs it. Stopping twice ran the cool-down again when the buffer ended,
    // taking back the dashes it had just returned, and halved a jump made
    // during the buffer.
    if (_dashPhase != DashPhase::Buffer) StopDashing();
    if (isShowDashEffect) {
        if (Object* streak = DashStreakParticleTransform.get()) streak->SetActive(false);
        if (Object* walking = WalkingParticleSystem.get()) walking->SetActive(false);
    }
}

// ---- placement ----

void CharacterBehaviour::SetPosition(Vec3 p) { GetTransform().Translate(p - AnchorPosition()); }

void CharacterBehaviour::SetPositionAtCenter(Vec3 p) {
    SetPosition(p);
    GetTransform().Translate({-Width() / 2, -Height() / 2, 0});
}

void CharacterBehaviour::CentreInParent() {
    if (!GetTransform().Parent()) {
        Log::Error("Player is not parented");
        return;
    }
    GetTransform().SetLocalPosition({-Width() / 2, -Height() / 2, 0});
}

void CharacterBehaviour::GoToPoint(Vec3 position, float time) {
    StartSequence(*this, GoToPointRoutine(position, time), "goToPoint");
}

Sequence CharacterBehaviour::GoToPointRoutine(Vec3 position, float time) {
    if (_collider) _collider->SetEnabled(false);
    co_await TweenValue(AnchorPosition(), position, time, EaseType::ExpoInOut, [this](Vec3 p) { SetPosition(p); });
    if (_collider) _collider->SetEnabled(true);
}

// ---- shape ----

void CharacterBehaviour::SetPlayerShape(SHAPE shape) {
    SquashStates.Initialize(shape);
    if (_drawCharacter) {
        const Bounds before = RestRectangle();
        _drawCharacter->CreateCharacter(SquashStates.CurrentState().Size);
        KeepEyesOnTheBody(before);
    }
    if (_physics) _physics->InitializeCollider();
}

Bounds CharacterBehaviour::RestRectangle() const {
    if (!_drawCharacter) return {};
    const auto& keys = _drawCharacter->AnimationKeyPoints;
    return {keys[0].Point->StaticPosition.xy(), keys[2].Point->StaticPosition.xy()};
}

void CharacterBehaviour::KeepEyesOnTheBody(const Bounds& before) {
    // The eyes keep their place on the body across a change of shape: the
    // same spot, relative to the rest rectangle.
    const Bounds after = RestRectangle();
    const Vec2 oldSize = before.Size(), newSize = after.Size();
    if (!(oldSize.x > 0 && oldSize.y > 0)) return;
    for (Object* eye : {_drawCharacter->LeftEyeParticleSystem.get(), _drawCharacter->RightEyeParticleSystem.get()}) {
        if (!eye || eye->Parent() != &GetObject()) continue;
        const Vec3 local = eye->GetTransform().LocalPosition();
        const Vec2 t{(local.x - before.min.x) / oldSize.x, (local.y - before.min.y) / oldSize.y};
        eye->GetTransform().SetLocalPosition({after.min.x + t.x * newSize.x, after.min.y + t.y * newSize.y, local.z});
    }
}

void CharacterBehaviour::Squashed(SHAPE /*newShape*/) {}

void CharacterBehaviour::SquashDir(int key, Vec3 v) {
    AnimationBezeirPoint& k = _drawCharacter->AnimationKeyPoints[static_cast<size_t>(key)];
    k.SetStaticPositions(k.Point->StaticPosition + v);
}

void CharacterBehaviour::Squash(SquashType squashType, float squashIntensity) {
    if ((HuggingWallDontSquash && !AllowCloseWallSquashing) || InResetShapeField) return;
    if (!_drawCharacter || !_physics || _physics->ColliderPoints().empty()) return;

    const bool horizontal = squashType == SquashType::Horizontal;
    const SquashStateProperties props =
        horizontal ? SquashStates.HorizontalSquash(squashIntensity) : SquashStates.VerticalSquash(squashIntensity);
    Squashed(SquashStates.CurrentState().Shape);

    const RayHit wall = _physics->CheckHorizontal({kSquashWallProbe, 0, 0});
    const RayHit ceiling = _physics->CheckVertical({0, kSquashCeilingProbe, 0}, ShapeType::Contour);
    const bool wallFlat = wall && Vec2::Angle(wall.normal, kLeft2) < kFlatWallAngle;

    auto& keys = _drawCharacter->AnimationKeyPoints;
    const Vec3 k0 = keys[0].Point->StaticPosition;
    const float w = std::fabs(k0.x - keys[3].Point->StaticPosition.x);
    const float h = std::fabs(k0.y - keys[1].Point->StaticPosition.y);
    const float dW = std::fabs(props.Size.x - w);
    const float dH = std::fabs(props.Size.y - h);
    const Vec3 s0 = k0;
    const Vec2 c0 = _physics->ColliderPoints()[0].ContourPoint;
    const Bounds before = RestRectangle();

    // Width: the side against a flat wall on the right stays put.
    if (wallFlat) {
        const Vec3 v = kRight * (horizontal ? dW : -dW);
        SquashDir(0, v);
        SquashDir(1, v);
    } else {
        const Vec3 v = kRight * (horizontal ? -dW : dW);
        SquashDir(2, v);
        SquashDir(3, v);
    }
    // Height: under a ceiling the top stays put.
    if (ceiling) {
        const Vec3 v = kUp * (horizontal ? -dH : dH);
        SquashDir(0, v);
        SquashDir(3, v);
    } else {
        const Vec3 v = kUp * (horizontal ? dH : -dH);
        SquashDir(1, v);
        SquashDir(2, v);
    }
    // Re-base onto where the contour's bottom-left corner is now, and carry
    // the object there so that its origin stays the rest shape's bottom-left
    // corner. Kept in local space instead, every squash against a wall or
    // under a ceiling would leave the body further from the object, and the
    // anchor, where soft terrain looks for the blob, would stay behind: a
    // dent springing back then pushed at empty space and closed through it.
    const Vec3 squashed0 = keys[0].Point->StaticPosition;
    GetTransform().Translate({c0.x + squashed0.x - s0.x, c0.y + squashed0.y - s0.y, 0});
    const Vec3 delta = -squashed0;
    for (int k = 0; k < 4; ++k) SquashDir(k, delta);
    // Nothing springs the key points toward their new rest yet: the drawn
    // shape takes the new one at once, as the collider does.
    for (auto& key : keys) {
        key.Point->AnimationPosition = key.Point->StaticPosition;
        key.ControlPoint1->AnimationPosition = key.ControlPoint1->StaticPosition;
        key.ControlPoint2->AnimationPosition = key.ControlPoint2->StaticPosition;
    }

    KeepEyesOnTheBody(before);
    _physics->UpdateCollider();
    _frame = horizontal ? "HorizontalSquash" : "VerticalSquash";
}

void CharacterBehaviour::UnSquash() {
    if (SquashStates.CurrentState().Shape == SHAPE::Normal || !_drawCharacter) return;
    const auto& keys = _drawCharacter->AnimationKeyPoints;
    const float width = std::fabs(keys[0].Point->StaticPosition.x - keys[3].Point->StaticPosition.x);
    Squash(width < kLongShapeWidth ? SquashType::Vertical : SquashType::Horizontal, 0);
}

// ---- appearance ----

void CharacterBehaviour::Hide() {
    if (_drawCharacter) {
        _drawCharacter->SetPlayerColor(Color::Clear());
        _drawCharacter->SetEyeScale({0, 0, 0});
        _drawCharacter->CanAnimateEyes = false;
    }
    Hidden = true;
}

void CharacterBehaviour::Show() {
    if (_drawCharacter) {
        _drawCharacter->ResetColor();
        _drawCharacter->SetEyeScale({1, 1, 1});
        _drawCharacter->CanAnimateEyes = true;
    }
    Hidden = false;
}

void CharacterBehaviour::SetMovementPfxActive(bool active) {
    if (Object* walking = WalkingParticleSystem.get()) walking->SetActive(active);
}

void CharacterBehaviour::StopBlurEffect() {
    // The motion-blur trail is looked up by name: the prefab's first child
    // is an eye.
    if (Transform* blur = GetTransform().Find("MotionBlur")) blur->GetObject().SetActive(false);
}

void CharacterBehaviour::HorizontalImpactSound() { PlaySound(hitWallSound); }

void CharacterBehaviour::PlaySound(const std::string& clip, float volume) {
    // Effects play through the music manager; a scene without one is silent.
    if (clip.empty()) return;
    if (MusicManager* music = MusicManager::Instance(GetScene())) music->PlaySound(clip, volume);
}

void CharacterBehaviour::SetBodyVisible(bool visible) {
    if (auto* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(visible);
    if (auto* outline = GetComponent<LineRenderer>()) outline->SetEnabled(visible);
}

void CharacterBehaviour::SetGroundedSprite() {
    if (!_drawCharacter || !_physics) return;
    const auto& vertices = _drawCharacter->Vertices();
    const int right = _drawCharacter->Ring().BottomRight();
    if (static_cast<int>(vertices.size()) <= right) return;
    const Vec2 origin = GetTransform().Position().xy();
    Physics& physics = GetEngine().GetPhysics();
    const RayHit left = UtilityFunctions::Raycast(physics, origin + vertices[0].xy(), {0, -1}, _raycastArray,
                                                  kGroundedSpriteProbe, _platformLayerMask);
    const RayHit rightHit = UtilityFunctions::Raycast(physics, origin + vertices[static_cast<size_t>(right)].xy(),
                                                      {0, -1}, _raycastArray, kGroundedSpriteProbe, _platformLayerMask);
    if (left && rightHit) _sprite = "GroundedCurved";
    else if (left) _sprite = "GroundedRight";
    else if (rightHit) _sprite = "GroundedLeft";
}

void CharacterBehaviour::AnimationTransitions() {
    if (!_physics) return;
    if (num2 != 0) _frame = num2 > 0 ? "WalkingRight" : "WalkingLeft";
    SetGroundedSprite();
    const Vec3 v = _physics->Velocity;
    if (v.y != _physics->LastVelocity.y) {
        if (v.y > 0) {
            _frame = num2 > 0 ? "JumpRight" : (num2 < 0 ? "JumpLeft" : "Jump");
            _sprite = "Rounded";
        } else if (v.y < 0) {
            _frame = num2 > 0 ? "FallingRight" : (num2 < 0 ? "FallingLeft" : "Fall");
            _sprite = "Rounded";
        } else if (_physics->Grounded) {
            _frame = "Landing";
            SetGroundedSprite();
            if (!_isDead && !isLandingDelay) {
                StartSequence(*this, LandingDelay(), "landingDelay");
                PlaySound(landingSound);
            }
        }
    }
    const std::string_view frame = _frame;
    if (std::lround(v.Length()) == 0 && frame != "Landing" && frame != "VerticalSquash" && frame != "HorizontalSquash") {
        _frame = "Idle";
        SetGroundedSprite();
    }
    if (CurrentMovementState() == MOVEMENTSTATE::DASHING) {
        if (DashVelocity.y != 0) _frame = DashVelocity.y > 0 ? "DashUp" : "DashDown";
        else _frame = DashVelocity.x > 0 ? "DashRight" : "DashLeft";
    }
}

Sequence CharacterBehaviour::LandingDelay() {
    isLandingDelay = true;
    co_await Wait(kLandingDelay);
    isLandingDelay = false;
}

Sequence CharacterBehaviour::DestroyAfter(Weak<Object> object, float seconds) {
    co_await Wait(seconds);
    if (Object* o = object.get()) o->GetScene().Destroy(o);
}

// ---- life ----

void CharacterBehaviour::Die(Color crystalizeColor) {
    // The dead flag is set at once: a second death in the same frame (a
    // laser and a reset field) must not count, reset or advertise twice.
    if (_isDead) return;
    _isDead = true;
    if (Joystick* joystick = _joystick.get()) {
        joystick->canUseButtonMove = false;
        joystick->ResetInputVector();
    }
    Preferences& prefs = GetEngine().GetPrefs();
    prefs.SetInt(StringHelper::DieCountInLevel, prefs.GetInt(StringHelper::DieCountInLevel) + 1);
    if (prefs.GetInt(StringHelper::AcmDie10) == 0) {
        const int count = prefs.GetInt(StringHelper::DieCount) + 1;
        prefs.SetInt(StringHelper::DieCount, count);
        if (count > kDieAchievementCount) prefs.SetInt(StringHelper::AcmDie10, 1);
    }
    if (_physics) _physics->SetEnabled(false);
    StartSequence(*this, DieRoutine(crystalizeColor), "die");
    // The interstitial request goes to the advertising bridge, when the game has one.
}

Sequence CharacterBehaviour::DieRoutine(Color crystalizeColor) {
    KillMovement(false);
    if (_input) _input->StopWalkingSounds();
    if (_drawCharacter) _drawCharacter->CanAnimateEyes = false;
    if (MusicManager* music = MusicManager::Instance(GetScene())) music->PlayDieSound();

    const Color from = _drawCharacter ? _drawCharacter->PlayerColor() : crystalizeColor;
    // Any smooth ease will do for the crystallising blob.
    co_await TweenValue(from, crystalizeColor, kCrystalizeTime, EaseType::QuadOut, [this](Color c) {
        if (_drawCharacter) _drawCharacter->SetPlayerColor(c);
    });

    if (!ShatteredParticles.empty())
        if (Object* shards = GetEngine().Instantiate(ShatteredParticles, PlayerCenter())) {
            for (const auto& comp : shards->Components())
                if (auto* r = dynamic_cast<Renderer*>(comp.get())) r->material.SetColor("_StartColor", crystalizeColor);
            StartSequence(*this, DestroyAfter(shards, kEffectLifetime));
        }
    if (CameraShake* shake = CameraShake::Main(GetScene())) shake->Shake(0.02f, {0, 5}, 16, 0, 0, {0, 0, 10}, 0.165f);
    SetBodyVisible(false);
    if (_drawCharacter) {
        _drawCharacter->SetEyeSortingLayer(SpriteProperties("UI", kDeadEyesOrder));
        if (Layers::NameToLayer("BlackOverlay") >= 0) _drawCharacter->SetEyeLayer("BlackOverlay");
    }
    co_await Wait(kResetDelay);
    Respawn();
}

void CharacterBehaviour::Respawn() {
    // Without a level manager there is no checkpoint to go back to: the
    // level starts again.
    Engine& engine = GetEngine();
    const std::string& path = engine.CurrentScenePath();
    engine.LoadScene(path.empty() ? GetScene().Name() : path);
}

void CharacterBehaviour::ResetPlayer() {
    // A checkpoint may bring the blob back while it still crystallises: the
    // rest of the death (colour, hiding, the level reset) must not follow.
    StopSequence(*this, "die");
    SetBodyVisible(true);
    if (_input) _input->SetEnabled(true);
    if (_physics) _physics->SetEnabled(true);
    if (_collider) _collider->SetEnabled(true);
    EnableMovement(true);
    if (_drawCharacter) {
        _drawCharacter->PlayEyeParticles();
        _drawCharacter->CanAnimateEyes = true;
        _drawCharacter->ResetColor();
        _drawCharacter->SetEyeLayer("Player");
        _drawCharacter->SetEyeSortingLayer(_drawCharacter->SpriteProps);
    }
    if (_physics) _physics->Velocity = {};
    if (_input) {
        _input->PlayerHMoveSpeed = 0;
        _input->PlayerHExternalSpeed = 0;
    }
    ResetDashStates();
    ChangeMovementState(MOVEMENTSTATE::NORMAL);
    _isDead = false;
}

// ---- contact side for malleable platforms ----

COLLISIONSIDE CharacterBehaviour::GetCollisionSide(const Collider* collider, const MalleablePlatform& platform,
                                                   Vec3& playerHitPos) {
    return GetCollisionSide(collider, platform.CurrentDeformedSide(), playerHitPos);
}

COLLISIONSIDE CharacterBehaviour::GetCollisionSide(const Collider* collider, COLLISIONSIDE deformedSide,
                                                   Vec3& playerHitPos) {
    if (!_physics || !collider) return COLLISIONSIDE::UNKNOWN;
    const bool sideDeformed = deformedSide == COLLISIONSIDE::LEFT || deformedSide == COLLISIONSIDE::RIGHT;
    // On a dent's slanted wall the blob presses sideways, not down.
    auto slantedSide = [&](const RayHit& hit, float along, Vec2 reference, COLLISIONSIDE plain,
                           bool rightWhenNonPositive) {
        if (!sideDeformed) return plain;
        const RayHit probe = UtilityFunctions::Raycast(GetEngine().GetPhysics(), hit.point + hit.normal * kSideProbeLift,
                                                       hit.normal * along, _raycastArray, kSideProbeLength,
                                                       _playerLayerMask);
        if (!probe || Vec2::Angle(reference, hit.normal) <= kSideProbeMinAngle) return plain;
        if (rightWhenNonPositive) return hit.normal.x <= 0 ? COLLISIONSIDE::RIGHT : COLLISIONSIDE::LEFT;
        return hit.normal.x >= 0 ? COLLISIONSIDE::LEFT : COLLISIONSIDE::RIGHT;
    };
    if (const RayHit down = _physics->FindColliderVertical(collider, -1.0f, kContactSearchLength, false)) {
        playerHitPos = Vec3(down.point);
        return slantedSide(down, -1.0f, {0, 1}, COLLISIONSIDE::BOTTOM, true);
    }
    if (const RayHit up = _physics->FindColliderVertical(collider, 1.0f, kContactSearchLength, false)) {
        playerHitPos = Vec3(up.point);
        return slantedSide(up, 1.0f, {0, -1}, COLLISIONSIDE::TOP, false);
    }
    if (const RayHit right = _physics->FindColliderHorizontal(collider, 1.0f, kContactSearchLength)) {
        playerHitPos = Vec3(right.point);
        return COLLISIONSIDE::RIGHT;
    }
    if (const RayHit left = _physics->FindColliderHorizontal(collider, -1.0f, kContactSearchLength)) {
        playerHitPos = Vec3(left.point);
        return COLLISIONSIDE::LEFT;
    }
    return COLLISIONSIDE::UNKNOWN;
}

// ---- registration ----

namespace {

// The three shape presets are written as "SquashStates.<Shape>.<Field>".
void AddSquashStateFields(TypeInfo& info) {
    struct Shape {
        const char* name;
        SHAPE shape;
    };
    const Shape shapes[] = {{"Normal", SHAPE::Normal}, {"Long", SHAPE::Long}, {"Flat", SHAPE::Flat}};
    using Member = float SquashStateProperties::*;
    const std::pair<const char*, Member> floats[] = {
        {"JumpHeightModifier", &SquashStateProperties::JumpHeightModifier},
        {"MovementSpeedModifier", &SquashStateProperties::MovementSpeedModifier},
        {"HorizontalDashSpeedModifier", &SquashStateProperties::HorizontalDashSpeedModifier},
        {"VerticalDashSpeedModifier", &SquashStateProperties::VerticalDashSpeedModifier},
        {"VerticalDashDistance", &SquashStateProperties::VerticalDashDistance},
        {"HorizontalDashDistance", &SquashStateProperties::HorizontalDashDistance},
    };
    for (const Shape& s : shapes) {
        const std::string prefix = std::string("SquashStates.") + s.name + ".";
        const SHAPE shape = s.shape;
        FieldInfo size;
        size.name = prefix + "Size";
        size.kind = FieldKind::Vec2;
        size.set = [shape](Component& c, const FieldValue& v, std::string& error) {
            auto& behaviour = static_cast<CharacterBehaviour&>(c);
            Vec2 value;
            if (!detail::AssignField(value, v, error)) return false;
            if (!(value.x > 0 && value.y > 0)) {
                error = "a shape's size must be positive";
                return false;
            }
            behaviour.SquashStates.Preset(shape).Size = value;
            behaviour.SquashStates.Initialize(SHAPE::Normal);
            return true;
        };
        info.fields.push_back(std::move(size));
        for (const auto& [fieldName, member] : floats) {
            FieldInfo field;
            field.name = prefix + fieldName;
            field.kind = FieldKind::Float;
            // A named copy: clang 14 (the fuzz build) cannot capture a structured binding.
            field.set = [shape, member = member](Component& c, const FieldValue& v, std::string& error) {
                auto& behaviour = static_cast<CharacterBehaviour&>(c);
                if (!detail::AssignField(behaviour.SquashStates.Preset(shape).*member, v, error)) return false;
                behaviour.SquashStates.Initialize(SHAPE::Normal);
                return true;
            };
            info.fields.push_back(std::move(field));
        }
    }
}

const bool kCharacterBehaviourRegistration = [] {
    ComponentType<CharacterBehaviour>("CharacterBehaviour")
        .Field("isShowDashEffect", &CharacterBehaviour::isShowDashEffect)
        .Field("DashCooldownTime", &CharacterBehaviour::DashCooldownTime)
        .Field("DashBufferTime", &CharacterBehaviour::DashBufferTime)
        .Field("SquashFrozenTime", &CharacterBehaviour::SquashFrozenTime)
        .Field("AllowDashing", &CharacterBehaviour::AllowDashing)
        .Field("AllowSquashing", &CharacterBehaviour::AllowSquashing)
        .Field("AllowCloseWallSquashing", &CharacterBehaviour::AllowCloseWallSquashing)
        .Field("PlayerAnchor", &CharacterBehaviour::PlayerAnchor)
        .Field("ShatteredParticles", &CharacterBehaviour::ShatteredParticles)
        .Field("DashExplosionParticleSystem", &CharacterBehaviour::DashExplosionParticleSystem)
        .Field("DashStreakParticleTransform", &CharacterBehaviour::DashStreakParticleTransform)
        .Field("WalkingParticleSystem", &CharacterBehaviour::WalkingParticleSystem)
        .Field("hitWallSound", &CharacterBehaviour::hitWallSound)
        .Field("landingSound", &CharacterBehaviour::landingSound)
        .Field("dashSound", &CharacterBehaviour::dashSound);
    if (TypeInfo* info = ComponentRegistry::Get().FindMutable("CharacterBehaviour")) AddSquashStateFields(*info);
    return true;
}();

}  // namespace

}  // namespace sq
