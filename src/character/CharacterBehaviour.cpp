/*
 * Holds the player's movement state and the flags that say what the player may do. OnFrame polls
 * the touches and then updates a state machine of NORMAL, DASHING and FROZEN, whose handlers read
 * the input and adjust physics and drawing. Other code steers it by taking or giving control,
 * closing dashes for a time, adding velocity or placing the blob by its anchor. Timed effects are
 * sequences that set a flag, wait and set it back. OnCreate has to look up the components before
 * it enters NORMAL, since the handlers use them.
 */
#include "character/CharacterBehaviour.h"

#include <cmath>
#include <functional>
#include <string>

#include "character/Character2DPhysics.h"
#include "character/CharacterInput.h"
#include "character/DrawCharacter.h"
#include "character/Joystick.h"
#include "character/NoDashGlowControl.h"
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
#include "terrain/MalleablePlatform.h"

namespace sq {

// ---- engine calls ----

void CharacterBehaviour::OnCreate() {
    Singleton<CharacterBehaviour>::OnCreate();
    // If the base call has destroyed this component, setup stops here, before it claims the
    // scene's player role.
    if (IsDestroyed()) return;
    // Terrain asks its scene for the player by the view it knows.
    GetScene().Claim<ITerrainPlayer>(*this);

    // Must precede the read of the Normal size below.
    SquashStates.Initialize(SHAPE::Normal);
    _physics = GetComponent<Character2DPhysics>();
    _input = GetComponent<CharacterInput>();
    _drawCharacter = GetComponent<DrawCharacter>();
    _collider = GetComponent<PolygonCollider>();
    _playerLayerMask = Layers::Mask({"Player"});
    _platformLayerMask = Layers::Mask({"Platform"});
    // Only reported: setup goes on, and the methods below test each pointer before using it.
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
    // The touch controls are looked up from the joystick's object upward, so without a joystick
    // there are none to poll.
    _controls = joystick ? joystick->GetComponentInParent<TouchControls>() : nullptr;

    // NORMAL needs no exit handler; the other two states have effects to undo when they end.
    _stateMachine.AddState(
        MOVEMENTSTATE::NORMAL, [this] { NormalStart(); }, [this] { NormalUpdate(); }, nullptr);
    _stateMachine.AddState(
        MOVEMENTSTATE::DASHING, [this] { StartDashing(); }, [this] { DashingUpdate(); }, [this] { DashingExit(); });
    _stateMachine.AddState(
        MOVEMENTSTATE::FROZEN, [this] { FrozenStart(); }, [this] { FrozenUpdate(); }, [this] { FrozenExit(); });
    // Entered last, when the handlers and the components they use are in place.
    _stateMachine.ChangeState(MOVEMENTSTATE::NORMAL);

    // An anchor set from outside wins; a child named "Anchor" is only the fallback.
    if (!PlayerAnchor)
        if (Transform* anchor = GetTransform().Find("Anchor")) PlayerAnchor = &anchor->GetObject();
    // The streak effect plays while its object is active.
    if (Object* streak = DashStreakParticleTransform.get()) streak->SetActive(false);
}

void CharacterBehaviour::OnFrame() {
    // Touches and devices first, so that this frame's input is seen now.
    if (TouchControls* controls = _controls.get()) controls->Poll();
    _stateMachine.Update();
    // Runs after the state machine, so the transitions see the state this frame's input led to.
    // They stop while the input component is disabled.
    if (_input && _input->Enabled()) AnimationTransitions();
}

void CharacterBehaviour::OnAfterFrame() {
    const Joystick* joystick = _joystick.get();
    // Reduces the stick to a direction once the frame is over; without a joystick it is 0.
    num2 = joystick ? Sign(joystick->inputVector.x) : 0.0f;
}

// Only reads, so dumping does not disturb play. Enum values are written as names, and a missing
// glow control reads as off.
void CharacterBehaviour::DumpState(StateDump& root) const {
    StateDump player = root.Child("player");
    player.Set("state", EnumName(MovementStateNames(), static_cast<int>(CurrentMovementState())));
    player.Set("shape", EnumName(ShapeNames(), static_cast<int>(SquashStates.CurrentState().Shape)));
    StateDump flags = player.Child("dashFlags");
    flags.Set("up", CanDashUp);
    flags.Set("down", CanDownDash);
    flags.Set("side", CanSideDash);
    player.Set("hasControl", HasControl);
    player.Set("allowDashing", AllowDashing);
    player.Set("dead", _isDead);
    const NoDashGlowControl* glow = _glow.get();
    player.Set("noDashGlow", glow != nullptr && glow->IsOn());
    player.Set("inWater", InWater);
}

// ---- read-only ----

float CharacterBehaviour::Height() const { return _drawCharacter ? _drawCharacter->Size.y : 0.0f; }
float CharacterBehaviour::Width() const { return _drawCharacter ? _drawCharacter->Size.x : 0.0f; }
Joystick* CharacterBehaviour::GetJoystick() const { return _joystick.get(); }
// Without physics the blob counts as airborne.
bool CharacterBehaviour::IsGrounded() const { return _physics && _physics->Grounded; }

// Adds the local centre of mass and the drawing's offset straight to the position; rotation and
// scale do not enter.
Vec3 CharacterBehaviour::PlayerCenter() const {
    Vec3 local = _physics ? _physics->GetCenterOfMass() : Vec3{};
    if (_drawCharacter) local += _drawCharacter->AdditionalOffset;
    return GetTransform().Position() + local;
}

// The reference point for all placement below. Without an anchor it is the object's own position.
Vec3 CharacterBehaviour::AnchorPosition() const {
    const Object* anchor = PlayerAnchor.get();
    return anchor ? anchor->GetTransform().Position() : GetTransform().Position();
}

// ---- movement state and control ----

void CharacterBehaviour::ChangeMovementState(MOVEMENTSTATE state) { _stateMachine.ChangeState(state); }

// Stops the blob and takes control away; EnableMovement is the counterpart that gives gravity and
// control back, but not the lost speed.
void CharacterBehaviour::KillMovement(bool retainGravity) {
    if (_physics) {
        _physics->Velocity = {};
        _physics->ApplyGravity = retainGravity;
    }
    if (_input) {
        // Cleared along with the velocity, as the input keeps its own horizontal speeds.
        _input->PlayerHMoveSpeed = 0;
        _input->PlayerHExternalSpeed = 0;
    }
    // Cleared before the state change, because NormalStart turns the eyes on only when the player
    // has control.
    HasControl = false;
    ChangeMovementState(MOVEMENTSTATE::NORMAL);
}

void CharacterBehaviour::EnableMovement(bool givePlayerControl) {
    HasControl = givePlayerControl;
    if (_physics) {
        _physics->ApplyGravity = true;
        // Also wakes a physics component that was disabled altogether.
        _physics->SetEnabled(true);
    }
}

// Marks the jump as used and closes the dashes, while steering stays possible.
void CharacterBehaviour::NoJumpOrDash() {
    HasControl = true;
    if (_input) _input->HasJumped = true;
    SetDashFlags(false);
}

// Like NoJumpOrDash, but takes steering away as well.
void CharacterBehaviour::DisableMovementUntilGrounded() {
    if (_input) _input->HasJumped = true;
    SetDashFlags(false);
    HasControl = false;
}

// Pushes the blob from outside. The horizontal part is also handed to the input, which keeps
// external speed apart from the player's own.
void CharacterBehaviour::AddVelocity(Vec3 v) {
    if (_physics) _physics->Velocity += v;
    if (_input) {
        // Set anew by each push, whereas the external speed below adds up.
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

// Has no effect while a no-dash timer runs, so an ordinary reset cannot cut the cooldown short.
void CharacterBehaviour::ResetDashStates() {
    if (!_noDashTimerOn) SetDashFlags(true);
}

// Unlike the version without a time, this one opens the dashes again by itself.
void CharacterBehaviour::DeactivateDashStates(float time) { NoDashTimer(time); }

void CharacterBehaviour::ResetDashStatesAfterDashCoolDown() { NoDashTimer(DashCooldownTime); }

void CharacterBehaviour::NoDashTimer(float time) { StartSequence(*this, NoDashTimerRoutine(time), "noDash"); }

// Closes all dashes for the given seconds. The raised flag makes ResetDashStates refuse in the
// meantime.
Sequence CharacterBehaviour::NoDashTimerRoutine(float time) {
    _noDashTimerOn = true;
    SetDashFlags(false);
    co_await Wait(time);
    // Must be lowered before the reset, which would otherwise refuse and leave the dashes closed.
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
    // Control comes back whatever its value was before the timer started.
    HasControl = true;
}

void CharacterBehaviour::TurnOffDashing(float time) {
    StartSequence(*this, TurnOffDashingRoutine(time), "turnOffDashing");
}

// AllowDashing is separate from the three direction flags, so ResetDashStates does not lift this
// ban.
Sequence CharacterBehaviour::TurnOffDashingRoutine(float time) {
    AllowDashing = false;
    co_await Wait(time);
    AllowDashing = true;
}

void CharacterBehaviour::OnPause(bool paused) {
    // Only the change into the pause remembers the flag: a second pause
    // call must not overwrite it with the cleared value.
    if (paused) {
        // With control on, pause, pause, resume ends with control on: the second pause finds
        // _paused set and keeps the stored true.
        if (!_paused) prePauseHasControl = HasControl;
        _paused = true;
        HasControl = false;
    } else {
        // A resume without a pause before it must not restore a stale value, so it leaves control
        // alone.
        if (_paused) HasControl = prePauseHasControl;
        _paused = false;
    }
}

// ---- NORMAL ----

void CharacterBehaviour::NormalStart() {
    // This is the flag CharacterAnimation tests before it moves the eyes. Without control it is
    // left as it is.
    if (HasControl && _drawCharacter) _drawCharacter->CanAnimateEyes = true;
}

void CharacterBehaviour::NormalUpdate() {
    if (_input) _input->GetInput();
}

// ---- FROZEN ----

void CharacterBehaviour::FrozenStart() {
    // Holds the blob in place: with neither speed nor gravity, only input or the timer ends the
    // state.
    if (_physics) {
        _physics->Velocity = {};
        _physics->ApplyGravity = false;
    }
    // Part of an outside push survives the freeze: 300 becomes 100.
    if (_input) _input->PlayerHExternalSpeed /= 3.0f;
    // Every freeze gets its full time, however long the last one lasted.
    _stateTimer = 0;
}

void CharacterBehaviour::FrozenUpdate() {
    // Read before the timer, so that steering away wins over the timeout in the same frame.
    if (_input) _input->GetFrozenInput();
    // Steering away from the wall frees the blob (the change follows this
    // update): the frozen time no longer counts.
    if (CurrentMovementState() != MOVEMENTSTATE::FROZEN) return;
    _stateTimer += DeltaTime();
    if (_stateTimer >= SquashFrozenTime) ChangeMovementState(MOVEMENTSTATE::NORMAL);
}

void CharacterBehaviour::FrozenExit() {
    // Undoes FrozenStart on any way out, whether by steering, timeout or a state set from outside.
    if (_physics) _physics->ApplyGravity = true;
}

// ---- placement ----

void CharacterBehaviour::SetPosition(Vec3 p) { GetTransform().Translate(p - AnchorPosition()); }

// After the anchor is put on p, the blob is shifted left and down by half its current size: 36 and
// 24 for a 72 by 48 shape.
void CharacterBehaviour::SetPositionAtCenter(Vec3 p) {
    SetPosition(p);
    GetTransform().Translate({-Width() / 2, -Height() / 2, 0});
}

void CharacterBehaviour::CentreInParent() {
    if (!GetTransform().Parent()) {
        Log::Error("Player is not parented");
        return;
    }
    // Sets the object's own local position and does not consult the anchor, unlike SetPosition.
    GetTransform().SetLocalPosition({-Width() / 2, -Height() / 2, 0});
}

void CharacterBehaviour::GoToPoint(Vec3 position, float time) {
    StartSequence(*this, GoToPointRoutine(position, time), "goToPoint");
}

// The collider is off during the flight, so the blob can pass through whatever lies between.
Sequence CharacterBehaviour::GoToPointRoutine(Vec3 position, float time) {
    if (_collider) _collider->SetEnabled(false);
    // The start is read once, when the tween begins. Each step moves the blob by the difference to
    // its present anchor position, so the anchor ends on the target.
    co_await TweenValue(AnchorPosition(), position, time, EaseType::ExpoInOut, [this](Vec3 p) { SetPosition(p); });
    if (_collider) _collider->SetEnabled(true);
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
    // Pointers to members let one setter serve all the float fields. With Size, each shape gets 7
    // fields, 21 in total, such as "SquashStates.Long.Size".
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
        // A copy for the setters to capture by value: they outlive this loop and its local table.
        const SHAPE shape = s.shape;
        FieldInfo size;
        size.name = prefix + "Size";
        size.kind = FieldKind::Vec2;
        size.set = [shape](Component& c, const FieldValue& v, std::string& error) {
            auto& behaviour = static_cast<CharacterBehaviour&>(c);
            // Parsed into a local first, so a rejected size leaves the preset untouched.
            Vec2 value;
            if (!detail::AssignField(value, v, error)) return false;
            // Written as a negation so that NaN, which fails every comparison, is refused too.
            if (!(value.x > 0 && value.y > 0)) {
                error = "a shape's size must be positive";
                return false;
            }
            behaviour.SquashStates.Preset(shape).Size = value;
            // The state is initialised again after a preset changes, starting from Normal as
            // OnCreate does.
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
                // Floats go straight into the preset with no range check; only a value that cannot
                // be assigned is refused.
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
    // Has to follow the registration above, since it extends the entry that registration creates.
    if (TypeInfo* info = ComponentRegistry::Get().FindMutable("CharacterBehaviour")) AddSquashStateFields(*info);
    return true;
}();

}  // namespace

}  // namespace sq
