#include "terrain/TerrainPlayer.h"

#include "character/Character2DPhysics.h"
#include "character/CharacterBehaviour.h"
#include "character/DrawCharacter.h"
#include "character/Joystick.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Collider.h"
#include "platform/Object.h"
#include "terrain/MalleablePlatform.h"

namespace sq {

namespace {
CharacterBehaviour* Player() { return CharacterBehaviour::Instance(); }
Character2DPhysics* Body() {
    CharacterBehaviour* p = Player();
    return p ? p->PhysicsBody() : nullptr;
}
DrawCharacter* Drawn() {
    CharacterBehaviour* p = Player();
    return p ? p->GetDrawCharacter() : nullptr;
}
}  // namespace

bool TerrainPlayer::Present() { return Player() != nullptr; }

Object* TerrainPlayer::GetObject() {
    CharacterBehaviour* p = Player();
    return p ? &p->GetObject() : nullptr;
}

bool TerrainPlayer::IsPlayer(const Collider& collider) {
    const Object& o = collider.GetObject();
    if (o.CompareTag("Player")) return true;
    Object* player = GetObject();
    return player && &o == player;
}

Vec3 TerrainPlayer::AnchorPosition() {
    CharacterBehaviour* p = Player();
    return p ? p->AnchorPosition() : Vec3{};
}

Vec2 TerrainPlayer::ShapeSize() {
    CharacterBehaviour* p = Player();
    return p ? p->SquashStates.CurrentState().Size : Vec2{};
}

Vec3 TerrainPlayer::CenterOfMass() {
    CharacterBehaviour* p = Player();
    Character2DPhysics* body = Body();
    if (!p || !body) return AnchorPosition();
    return p->GetTransform().TransformPoint(body->GetCenterOfMass());
}

Vec3 TerrainPlayer::PlayerCenter() {
    CharacterBehaviour* p = Player();
    return p ? p->PlayerCenter() : Vec3{};
}

bool TerrainPlayer::Grounded() {
    CharacterBehaviour* p = Player();
    return p && p->IsGrounded();
}

bool TerrainPlayer::IsDashing() {
    CharacterBehaviour* p = Player();
    return p && p->CurrentMovementState() == MOVEMENTSTATE::DASHING;
}

Vec3 TerrainPlayer::Velocity() {
    Character2DPhysics* body = Body();
    return body ? body->Velocity : Vec3{};
}

Vec3 TerrainPlayer::AdditionalOffset() {
    DrawCharacter* d = Drawn();
    return d ? d->AdditionalOffset : Vec3{};
}

void TerrainPlayer::SetAdditionalOffset(Vec3 offset) {
    if (DrawCharacter* d = Drawn()) d->AdditionalOffset = offset;
}

COLLISIONSIDE TerrainPlayer::GetCollisionSide(Collider& platformCollider, MalleablePlatform& platform, Vec3& hitPos) {
    CharacterBehaviour* p = Player();
    return p ? p->GetCollisionSide(&platformCollider, platform, hitPos) : COLLISIONSIDE::UNKNOWN;
}

void TerrainPlayer::Move(Vec3 displacement) {
    if (Character2DPhysics* body = Body()) body->Move(displacement);
}

void TerrainPlayer::SetJumpingOffset() {
    if (Character2DPhysics* body = Body()) body->SetJumpingOffset();
}

void TerrainPlayer::ResetCollider(bool hardReset) {
    if (Character2DPhysics* body = Body()) body->ResetCollider(hardReset);
}

void TerrainPlayer::TurnOffDashing(float seconds) {
    if (CharacterBehaviour* p = Player()) p->TurnOffDashing(seconds);
}

void TerrainPlayer::AddVelocity(Vec3 velocity) {
    if (CharacterBehaviour* p = Player()) p->AddVelocity(velocity);
}

void TerrainPlayer::DeactivateDashStates(float seconds) {
    if (CharacterBehaviour* p = Player()) p->DeactivateDashStates(seconds);
}

bool TerrainPlayer::IsSquashed() {
    CharacterBehaviour* p = Player();
    return p && p->SquashStates.CurrentState().Shape != SHAPE::Normal;
}

void TerrainPlayer::UnSquash() {
    if (CharacterBehaviour* p = Player()) p->UnSquash();
}

void TerrainPlayer::SetInResetShapeField(bool inside) {
    if (CharacterBehaviour* p = Player()) p->InResetShapeField = inside;
}

void TerrainPlayer::AllowSquashing() {
    if (CharacterBehaviour* p = Player()) p->AllowSquashing = true;
}

bool TerrainPlayer::MayPulse() {
    CharacterBehaviour* p = Player();
    return p && p->AllowDashing && p->HasControl && p->CurrentMovementState() != MOVEMENTSTATE::DASHING;
}

bool TerrainPlayer::ResetButtonPressed() {
    CharacterBehaviour* p = Player();
    if (p)
        if (Joystick* js = p->GetJoystick())
            if (js->buttonResetIsPress) return true;
    Engine* engine = Engine::Current();
    return engine && engine->GetInput().Held(Action::Reset);
}

void TerrainPlayer::Die(Color crystalizeColor) {
    if (CharacterBehaviour* p = Player()) p->Die(crystalizeColor);
}

}  // namespace sq
