// The blob's side of soft terrain's view of it (ITerrainPlayer): the reads
// and calls platforms, beams and the reform pulse make on the player.
#include "character/Character2DPhysics.h"
#include "character/CharacterBehaviour.h"
#include "character/DrawCharacter.h"
#include "character/Joystick.h"
#include "core/GameActions.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Scene.h"

namespace sq {

// Without physics the anchor position stands in, so callers get a world point either way.
Vec3 CharacterBehaviour::CenterOfMass() const {
    return _physics ? GetTransform().TransformPoint(_physics->GetCenterOfMass()) : AnchorPosition();
}

Vec2 CharacterBehaviour::ShapeSize() const { return SquashStates.CurrentState().Size; }

// Every shape other than Normal counts, UNDEFINED included.
bool CharacterBehaviour::IsSquashed() const { return SquashStates.CurrentState().Shape != SHAPE::Normal; }

// A running dash blocks the pulse even while dashing is allowed and the player has control.
bool CharacterBehaviour::MayPulse() const {
    return AllowDashing && HasControl && CurrentMovementState() != MOVEMENTSTATE::DASHING;
}

bool CharacterBehaviour::ResetButtonPressed() const {
    // Either source is enough: with no joystick, or its flag unset, the held Reset action decides.
    // The flag is only read here, not cleared, so asking again does not use up the press.
    if (Joystick* js = GetJoystick())
        if (js->buttonResetIsPress) return true;
    return GetScene().GetEngine().GetInput().Held(Action::Reset);
}

Vec3 CharacterBehaviour::AdditionalOffset() const { return _drawCharacter ? _drawCharacter->AdditionalOffset : Vec3{}; }

// Replaces the offset instead of adding to it; with no drawer the value is dropped and
// AdditionalOffset() keeps returning zero.
void CharacterBehaviour::SetAdditionalOffset(Vec3 offset) {
    if (_drawCharacter) _drawCharacter->AdditionalOffset = offset;
}

void CharacterBehaviour::MoveBody(Vec3 displacement) {
    if (_physics) _physics->Move(displacement);
}

void CharacterBehaviour::SetJumpingOffset() {
    if (_physics) _physics->SetJumpingOffset();
}

void CharacterBehaviour::ResetCollider(bool hardReset) {
    if (_physics) _physics->ResetCollider(hardReset);
}

}  // namespace sq
