#include "character/CharacterInput.h"

#include <algorithm>
#include <cmath>

#include "character/Character2DPhysics.h"
#include "character/CharacterBehaviour.h"
#include "character/DashDirection.h"
#include "character/Joystick.h"
#include "core/StringHelper.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "terrain/DeformablePlatform.h"

namespace sq {

namespace {

// The horizontal input needs the stick within 60 degrees of horizontal.
constexpr float kHorizontalInputThreshold = 0.5f;
// A wall this close in the dash direction makes the dash a wall hug.
constexpr float kWallHugProbe = 5.0f;  // units
// Steering from a frozen squash: a wall this close still holds the blob.
constexpr float kFrozenWallProbe = 22.0f;  // units
// Wall jumps: a push along the steered direction is cut to this share, and
// the stick is ignored this long afterwards.
constexpr float kWallJumpAlongSteer = 0.6f;
constexpr float kWallJumpNoControl = 0.2f;  // seconds
constexpr float kDentFloorProbe = 5.0f;     // units below the contour
// The walking dust looks for the ground this far below the anchor.
constexpr float kDustProbe = 20.0f;  // units
// The coyote timer reads "expired" at this value.
constexpr float kExpired = 10.0f;  // seconds past JumpBufferTime


}  // namespace

// ---- engine calls ----

void CharacterInput::OnCreate() {
    joystick = Joystick::FindOrCreate(GetScene());
    _physics = GetComponent<Character2DPhysics>();
    _behaviour = GetComponent<CharacterBehaviour>();
    if (!_physics || !_behaviour)
        Log::Error("CharacterInput on " + GetObject().Name() + ": needs Character2DPhysics and CharacterBehaviour");
    _jumpBufferTimer = JumpBufferTime + kExpired;
    if (Joystick* js = joystick.get()) {
        _jumpToken = js->ButtonJumpClick.Subscribe([this] { SetupJump(); });
        if (GetScene().Name() != StringHelper::StartSceneName)
            if (DashDirection* swipe = js->SwipeArea())
                _dashToken = swipe->ButtonDashClick.Subscribe([this](Vec2 dir) { ButtonDashClicked(dir); });
    }
}

void CharacterInput::OnDestroy() {
    if (Joystick* js = joystick.get()) {
        js->ButtonJumpClick.Unsubscribe(_jumpToken);
        if (DashDirection* swipe = js->SwipeArea()) swipe->ButtonDashClick.Unsubscribe(_dashToken);
    }
}

void CharacterInput::OnFrame() {
    if (!_behaviour) return;
    const SquashStateProperties& shape = _behaviour->SquashStates.CurrentState();
    _jumpHeightModifier = shape.JumpHeightModifier;
    _movementSpeedModidfier = shape.MovementSpeedModifier;
    _horizontalDashSpeedModifier = shape.HorizontalDashSpeedModifier;
    _verticalDashSpeedModifier = shape.VerticalDashSpeedModifier;
}

// ---- helpers ----

bool CharacterInput::Grounded() const { return _physics && _physics->Grounded; }

int CharacterInput::HorizontalInput() const {
    const Joystick* js = joystick.get();
    if (!js) return 0;
    const float x = js->GetInputDirection().x;
    if (x > -kHorizontalInputThreshold && x < kHorizontalInputThreshold) return 0;
    return x > 0 ? 1 : -1;
}

float CharacterInput::Friction(float speed, float modifier) const {
    const float damping = Grounded() ? GroundDamping : AirDamping;
    return Sign(speed) * std::max(0.0f, std::fabs(speed) - damping * modifier * DeltaTime());
}

// ---- the input step ----

void CharacterInput::GetInput() {
    if (!_physics || !_behaviour) return;
    if (!_behaviour->HasControl) {
        ResolveHorizontalMovement();
        return;
    }
    const int h = HorizontalInput();
    const float dt = DeltaTime();
    if (playerControl) {
        const float f = MoveForce * static_cast<float>(h) * dt;
        PlayerHMoveSpeed += f;
        // Steering against a push eats into it.
        if (Sign(f) != Sign(PlayerHExternalSpeed)) PlayerHExternalSpeed += f;
    }
    if (ExternalForceApplying)
        _physics->Velocity.y = Clamp(_physics->Velocity.y, -ExternalForceMaxSpeed, ExternalForceMaxSpeed);
    if (h == 0) PlayerHMoveSpeed = Friction(PlayerHMoveSpeed, 1);
    if (DirectionChangeModifications && h != 0 && _physics->Velocity.x != 0) {
        // Only a blob moving the other way reverses: counting a standstill as
        // moving right would cut every start to the left and not to the right.
        const int s = _physics->Velocity.x > 0 ? 1 : -1;
        if (s != h && s != _lastDirection) {
            _lastDirection = s;
            PlayerHMoveSpeed *= Grounded() ? ChangingDirectionModifierGround : ChangingDirectionModifierAir;
        }
    }
    ResolveHorizontalMovement();
    if (_behaviour->AllowDashing) DashingStep();
    JumpingStep();
    WalkingParticlesStep();
}

void CharacterInput::ResolveHorizontalMovement() {
    if (!_physics) return;
    const float max = MaxMoveSpeed * _movementSpeedModidfier;
    PlayerHMoveSpeed = Clamp(PlayerHMoveSpeed, -max, max);
    const float externalMax = std::fabs(ExternalForceMaxSpeed);
    PlayerHExternalSpeed = Friction(Clamp(PlayerHExternalSpeed, -externalMax, externalMax), 1);
    _physics->Velocity.x = PlayerHMoveSpeed + PlayerHExternalSpeed;
}

void CharacterInput::GetFrozenInput() {
    if (!_physics || !_behaviour) return;
    const int h = HorizontalInput();
    if (h == 0) return;
    const RayHit wall = _physics->CheckHorizontal({kFrozenWallProbe * static_cast<float>(h), 0, 0},
                                                  Layers::Mask({"Platform"}));
    if (!wall) _behaviour->ChangeMovementState(MOVEMENTSTATE::NORMAL);
}

// ---- dashes ----

void CharacterInput::DashingStep() {
    Joystick* js = joystick.get();
    if (!js || !js->IsTouching || !js->buttonDashIsPress) return;
    js->buttonDashIsPress = false;
    const Vec3 d = js->GetInputDirection();
    if (std::fabs(d.x) > std::fabs(d.y)) {
        if (d.x > 0) HorizontalDash({1, 0, 0});
        else if (d.x < 0) HorizontalDash({-1, 0, 0});
    } else {
        if (d.y > 0) DashUp();
        else if (d.y < 0) DashDown();
    }
}

void CharacterInput::ButtonDashClicked(Vec2 dir) {
    if (Joystick* js = joystick.get()) js->buttonDashIsPress = false;
    // A swipe comes as an event, outside the input step: it obeys control the same way.
    if (!_behaviour || !_behaviour->HasControl) return;
    if (std::fabs(dir.x) > std::fabs(dir.y)) {
        if (dir.x > 0) HorizontalDash({1, 0, 0});
        else if (dir.x < 0) HorizontalDash({-1, 0, 0});
    } else {
        if (dir.y > 0) DashUp();
        else if (dir.y < 0) DashDown();
    }
}

void CharacterInput::HorizontalDash(Vec3 direction) {
    if (!_physics || !_behaviour) return;
    CanHoldJump = false;
    if (Joystick* js = joystick.get()) {
        js->buttonJumpIsPress = false;
        js->canClickJump = true;
    }
    if (!_behaviour->CanSideDash) {
        OpenDashBuffer(direction.x <= 0 ? BufferedDash::Left : BufferedDash::Right);
        return;
    }
    _behaviour->HuggingWallDontSquash = static_cast<bool>(_physics->CheckHorizontal(direction * kWallHugProbe));
    _behaviour->DashVelocity = direction * MoveForce * _horizontalDashSpeedModifier;
    _behaviour->DashDistance = _behaviour->SquashStates.CurrentState().HorizontalDashDistance;
    _behaviour->ChangeMovementState(MOVEMENTSTATE::DASHING);
    _behaviour->CanSideDash = false;
}

void CharacterInput::DashLeft() { HorizontalDash({-1, 0, 0}); }
void CharacterInput::DashRight() { HorizontalDash({1, 0, 0}); }

void CharacterInput::DashUp() {
    if (!_physics || !_behaviour) return;
    if (!_behaviour->CanDashUp) {
        OpenDashBuffer(BufferedDash::Up);
        return;
    }
    _physics->SetJumpingOffset();
    _behaviour->HuggingWallDontSquash =
        static_cast<bool>(_physics->CheckVertical({0, kWallHugProbe, 0}, ShapeType::Contour));
    _behaviour->DashVelocity = Vec3{0, 1, 0} * MoveForce * _verticalDashSpeedModifier;
    _behaviour->DashDistance = _behaviour->SquashStates.CurrentState().VerticalDashDistance;
    _behaviour->ChangeMovementState(MOVEMENTSTATE::DASHING);
    _behaviour->CanDashUp = false;
    PlayerHExternalSpeed = 0;
}

void CharacterInput::DashDown() {
    if (!_physics || !_behaviour) return;
    // No buffering: a refused down dash is simply dropped.
    if (!_behaviour->CanDownDash || Grounded()) return;
    _behaviour->HuggingWallDontSquash =
        static_cast<bool>(_physics->CheckVertical({0, -kWallHugProbe, 0}, ShapeType::Contour));
    _behaviour->DashVelocity = Vec3{0, -1, 0} * MoveForce * _verticalDashSpeedModifier;
    _behaviour->DashDistance = _behaviour->SquashStates.CurrentState().VerticalDashDistance;
    _behaviour->ChangeMovementState(MOVEMENTSTATE::DASHING);
    _behaviour->CanDownDash = false;
}

void CharacterInput::OpenDashBuffer(BufferedDash dash) {
    StartSequence(*this, DashBufferRoutine(dash), "dashBuffer");
}

bool CharacterInput::DashFlagFor(BufferedDash dash) const {
    // The buffered dash waits for its own direction's flag: an up flag
    // coming back must not fire a refused side dash.
    if (!_behaviour || !_behaviour->AllowDashing || !_behaviour->HasControl) return false;
    return dash == BufferedDash::Up ? _behaviour->CanDashUp : _behaviour->CanSideDash;
}

void CharacterInput::RunDash(BufferedDash dash) {
    switch (dash) {
        case BufferedDash::Left: DashLeft(); break;
        case BufferedDash::Right: DashRight(); break;
        case BufferedDash::Up: DashUp(); break;
    }
}

Sequence CharacterInput::DashBufferRoutine(BufferedDash dash) {
    for (float t = 0; t < InputDashBufferTime; t += DeltaTime()) {
        if (DashFlagFor(dash)) {
            RunDash(dash);
            co_return;
        }
        co_await NextFrame();
    }
}

// ---- jumps ----

void CharacterInput::SetupJump() {
    CanHoldJump = true;
    _jumpHeight = JumpLevel();
    _freshJumpPress = true;
}

void CharacterInput::JumpingStep() {
    if (!_physics || !_behaviour || _behaviour->CurrentMovementState() == MOVEMENTSTATE::DASHING) return;
    Joystick* js = joystick.get();
    if (!js) return;
    const float dt = DeltaTime();
    const bool grounded = Grounded();
    const float gained = JumpLevel() - _jumpHeight;
    const bool freshPress = _freshJumpPress && js->buttonJumpIsPress;
    _freshJumpPress = false;

    if (grounded && HasJumped) {
        HasJumped = false;
        // A hold left over from the jump that just landed (it never reached
        // its height) ends here, or the blob would hop again by itself.
        if (!freshPress) {
            js->buttonJumpIsPress = false;
            CanHoldJump = false;
        }
    }
    // A press in the air that can jump neither now nor in coyote time waits
    // for the landing instead of starting a hold.
    const bool coyote = _jumpBufferTimer < JumpBufferTime && !HasJumped;
    if (freshPress && !grounded && !coyote) {
        StartSequence(*this, InputJumpBufferRoutine(), "inputJumpBuffer");
        js->buttonJumpIsPress = false;
        CanHoldJump = false;
    }

    if (js->buttonJumpIsPress && CanHoldJump && gained < MaxJumpHeight * _jumpHeightModifier) {
        _physics->Velocity.y += JumpAcceleration * dt;
    } else {
        js->buttonJumpIsPress = false;
        CanHoldJump = false;
        // The button is taken again once the hold is over, in the air too:
        // coyote jumps and buffered jumps are pressed in the air.
        js->canClickJump = true;
    }
    if (js->buttonJumpIsPress && (grounded || _jumpBufferTimer < JumpBufferTime) && !HasJumped) Jump();

    // Coyote timer: runs from leaving the ground without a jump until landing.
    if (!grounded && !_jumpBufferTimerOn && !HasJumped) {
        _jumpBufferTimerOn = true;
        _jumpBufferTimer = 0;
    } else if (_jumpBufferTimerOn) {
        if (grounded) StopCoyoteTimer();
        else if (_jumpBufferTimer < JumpBufferTime) _jumpBufferTimer += dt;
    }
}

float CharacterInput::JumpLevel() const {
    // The object stands at the contour's bottom-left corner, which a blob
    // leaning on a slope or a dent's lip holds higher or lower than its
    // body, and the corner moves when the shape turns upright in the air: a
    // jump measured there would be held longer or shorter by the side the
    // slope is on. The body's centre is where it is on either side.
    const float y = GetTransform().Position().y;
    return _physics ? y + _physics->GetCenterOfMass().y : y;
}

void CharacterInput::StopCoyoteTimer() {
    _jumpBufferTimerOn = false;
    _jumpBufferTimer = JumpBufferTime + kExpired;
}

Sequence CharacterInput::InputJumpBufferRoutine() {
    for (float t = 0; t < InputJumpBufferTime; t += DeltaTime()) {
        if (Grounded()) {
            Jump();
            co_return;
        }
        co_await NextFrame();
    }
}

void CharacterInput::Jump() {
    if (!_physics) return;
    _physics->SetJumpingOffset();
    _jumpHeight = JumpLevel();
    _physics->Velocity.y = _jumpHeightModifier * JumpForce;
    CanHoldJump = true;

    Vec3 w = CheckInWallDeformation() * WallJumpForce;
    if (w.x != 0 || w.y != 0) {
        const int s = HorizontalInput();
        if (static_cast<float>(s) == Sign(w.x)) w.x *= kWallJumpAlongSteer;
        _physics->Velocity.x = 0;
        _physics->Velocity += w;
        ExternalForceMaxSpeed = std::fabs(w.x);
        PlayerHExternalSpeed += w.x;
        StartSequence(*this, PlayerControlPause(), "playerControl");
    }
    StopCoyoteTimer();
    HasJumped = true;
}

Sequence CharacterInput::PlayerControlPause() {
    playerControl = false;
    co_await Wait(kWallJumpNoControl);
    playerControl = true;
}

namespace {

bool IsWallDentedSideways(const RayHit& hit) {
    const auto* platform = hit.collider->GetObject().GetComponentInParent<DeformablePlatform>();
    if (!platform) return false;
    const COLLISIONSIDE side = platform->CurrentDeformedSide();
    return side == COLLISIONSIDE::LEFT || side == COLLISIONSIDE::RIGHT;
}

}  // namespace

Vec3 CharacterInput::CheckInWallDeformation() {
    if (!_physics) return {};
    const uint32_t platformLayer = Layers::Mask({"Platform"});
    // A sideways dent holds the blob between its floor and its ceiling; the
    // deformable platform says which way is out. The dent's floor is looked
    // for under the whole bottom: a blob standing half in the dent has the
    // level's floor under its other half, and which half the rays meet
    // first depends on the side the dent is on.
    const RayHit below = _physics->CheckVertical({0, -kDentFloorProbe, 0}, platformLayer, ShapeType::Contour,
                                                 &IsWallDentedSideways);
    if (!below) return {};
    const RayHit above = _physics->CheckVertical({0, WallDentCheckHeight, 0}, platformLayer, ShapeType::Original);
    if (!above) return {};
    auto* platform = below.collider->GetObject().GetComponentInParent<DeformablePlatform>();
    return platform->FindPlayerInDeformation(true).Normalized();
}

// ---- walking dust ----

void CharacterInput::WalkingParticlesStep() {
    if (!_behaviour || !_physics) return;
    Object* dust = _behaviour->WalkingParticleSystem.get();
    if (!dust) return;
    Engine& engine = GetEngine();
    QueryFilter filter;
    filter.layerMask = _physics->CollisionLayer;
    const RayHit hit = engine.GetPhysics().Raycast(_behaviour->AnchorPosition().xy(), {0, -1}, kDustProbe, filter);
    if (hit) dust->GetTransform().SetRotation(Vec2::SignedAngle({0, 1}, hit.normal));
    const SHAPE shape = _behaviour->SquashStates.CurrentState().Shape;
    if (shape != lastState) {
        Vec3 p = dust->GetTransform().LocalPosition();
        p.x = _behaviour->SquashStates.CurrentState().Size.x / 2;
        dust->GetTransform().SetLocalPosition(p);
        lastState = shape;
    }
}

// ---- registration ----

namespace {

const bool kCharacterInputRegistration = [] {
    ComponentType<CharacterInput>("CharacterInput")
        .Field("JumpForce", &CharacterInput::JumpForce)
        .Field("WallJumpForce", &CharacterInput::WallJumpForce)
        .Field("WallDentCheckHeight", &CharacterInput::WallDentCheckHeight)
        .Field("JumpAcceleration", &CharacterInput::JumpAcceleration)
        .Field("MaxJumpHeight", &CharacterInput::MaxJumpHeight)
        .Field("JumpBufferTime", &CharacterInput::JumpBufferTime)
        .Field("InputJumpBufferTime", &CharacterInput::InputJumpBufferTime)
        .Field("InputDashBufferTime", &CharacterInput::InputDashBufferTime)
        .Field("MoveForce", &CharacterInput::MoveForce)
        .Field("MaxMoveSpeed", &CharacterInput::MaxMoveSpeed)
        .Field("AirDamping", &CharacterInput::AirDamping)
        .Field("GroundDamping", &CharacterInput::GroundDamping)
        .Field("DirectionChangeModifications", &CharacterInput::DirectionChangeModifications)
        .Field("ChangingDirectionModifierGround", &CharacterInput::ChangingDirectionModifierGround)
        .Field("ChangingDirectionModifierAir", &CharacterInput::ChangingDirectionModifierAir)
        .Field("ExternalForceMaxSpeed", &CharacterInput::ExternalForceMaxSpeed);
    return true;
}();

}  // namespace

}  // namespace sq
