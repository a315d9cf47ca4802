/*
 * Forwards each passenger call to one of three sibling components, looked up once in OnCreate and
 * not owned. Physics answers for motion, contact and collision checks; behaviour answers for
 * shape, movement state, dash, squash and death. A missing sibling is tolerated: queries then
 * return a neutral value such as zero, false or an empty hit, and commands do nothing.
 */
#include "character/PlatformPassenger.h"

#include "character/Character2DPhysics.h"
#include "character/CharacterBehaviour.h"
#include "character/CharacterInput.h"
#include "character/Joystick.h"
#include "platform/Registry.h"

namespace sq {

void PlatformPassenger::OnCreate() {
    _physics = GetComponent<Character2DPhysics>();
    _behaviour = GetComponent<CharacterBehaviour>();
    _input = GetComponent<CharacterInput>();
}

void PlatformPassenger::Move(Vec3 displacement) {
    // Being carried goes through Carry, while Launch uses the physics' Move.
    if (_physics) _physics->Carry(displacement);
}

Vec3 PlatformPassenger::GetVelocity() const { return _physics ? _physics->Velocity : Vec3{}; }

void PlatformPassenger::SetVelocity(Vec3 velocity) {
    if (_physics) _physics->Velocity = velocity;
}

bool PlatformPassenger::IsGrounded() const { return _physics && _physics->Grounded; }

bool PlatformPassenger::IsDashing() const {
    return _behaviour && _behaviour->CurrentMovementState() == MOVEMENTSTATE::DASHING;
}

RayHit PlatformPassenger::CheckVertical(Vec3 displacement, uint32_t layerMask) {
    // The vertical check asks for the Contour shape explicitly; the horizontal one leaves the
    // shape to the physics.
    return _physics ? _physics->CheckVertical(displacement, layerMask, ShapeType::Contour) : RayHit{};
}

RayHit PlatformPassenger::CheckHorizontal(Vec3 displacement, uint32_t layerMask) {
    return _physics ? _physics->CheckHorizontal(displacement, layerMask) : RayHit{};
}

Vec3 PlatformPassenger::AnchorPosition() const { return _behaviour ? _behaviour->AnchorPosition() : Vec3{}; }

// Read from the current squash state, so the answer changes as the blob is pressed.
Vec2 PlatformPassenger::ShapeSize() const { return _behaviour ? _behaviour->SquashStates.CurrentState().Size : Vec2{}; }

SHAPE PlatformPassenger::CurrentShape() const {
    return _behaviour ? _behaviour->SquashStates.CurrentState().Shape : SHAPE::Normal;
}

Vec3 PlatformPassenger::CenterOfMass() const {
    // The physics' value is added as an offset from this object's position; without physics the
    // position itself is returned.
    return GetTransform().Position() + (_physics ? _physics->GetCenterOfMass() : Vec3{});
}

void PlatformPassenger::Squash(SquashType type, float intensity) {
    if (_behaviour) _behaviour->Squash(type, intensity);
}

void PlatformPassenger::Freeze() {
    if (_behaviour) _behaviour->ChangeMovementState(MOVEMENTSTATE::FROZEN);
}

// Shifts the blob by lift first, then replaces the whole velocity, so sideways speed is lost:
// (300, -50, 0) launched at speed 900 becomes (0, 900, 0). Without physics the input is left
// untouched as well.
void PlatformPassenger::Launch(float lift, float speed) {
    if (!_physics) return;
    _physics->Move({0, lift, 0});
    _physics->Velocity = {0, speed, 0};
    // A jump held on the way up must not stretch the throw.
    if (_input) _input->CanHoldJump = false;
    // The press is cleared and clicking is allowed again, so the launch leaves the jump button in
    // its released state.
    if (Joystick* joystick = _behaviour ? _behaviour->GetJoystick() : nullptr) {
        joystick->buttonJumpIsPress = false;
        joystick->canClickJump = true;
    }
}

void PlatformPassenger::Die(Color color) {
    if (_behaviour) _behaviour->Die(color);
}

void PlatformPassenger::SetInWater(bool inWater) {
    if (_behaviour) _behaviour->InWater = inWater;
}

void PlatformPassenger::SetGrounded(bool grounded) {
    if (_physics) _physics->Grounded = grounded;
}

Vec3 PlatformPassenger::DashVelocity() const { return _behaviour ? _behaviour->DashVelocity : Vec3{}; }

// This is the flag a no-dash zone clears and later restores.
bool PlatformPassenger::DashAllowed() const { return _behaviour && _behaviour->AllowDashing; }

// Falls back to the object's position, where AnchorPosition falls back to zero.
Vec3 PlatformPassenger::PlayerCenter() const { return _behaviour ? _behaviour->PlayerCenter() : GetTransform().Position(); }

void PlatformPassenger::EndDash() {
    // The check keeps other states, such as FROZEN, from being turned into NORMAL.
    if (_behaviour && _behaviour->CurrentMovementState() == MOVEMENTSTATE::DASHING)
        _behaviour->ChangeMovementState(MOVEMENTSTATE::NORMAL);
}

// Points into the physics component, so it is null without one and must not outlive it.
Event<float>* PlatformPassenger::UpdatedEvent() { return _physics ? &_physics->OnFinishUpdateCharacter : nullptr; }

static const auto kPlatformPassengerRegistration = ComponentType<PlatformPassenger>("PlatformPassenger");

}  // namespace sq
