#include "terrain/TerrainPlayer.h"

#include "character/Character2DPhysics.h"
#include "character/CharacterBehaviour.h"
#include "character/DrawCharacter.h"
#include "character/Joystick.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Collider.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "terrain/MalleablePlatform.h"

namespace sq {

namespace {
CharacterBehaviour* Player(Scene& scene) { return CharacterBehaviour::Instance(scene); }
Character2DPhysics* Body(Scene& scene) {
    CharacterBehaviour* p = Player(scene);
    return p ? p->PhysicsBody() : nullptr;
}
DrawCharacter* Drawn(Scene& scene) {
    CharacterBehaviour* p = Player(scene);
    return p ? p->GetDrawCharacter() : nullptr;
}
}  // namespace

bool TerrainPlayer::Present(Scene& scene) { return Player(scene) != nullptr; }

Object* TerrainPlayer::GetObject(Scene& scene) {
    CharacterBehaviour* p = Player(scene);
    return p ? &p->GetObject() : nullptr;
}

bool TerrainPlayer::IsPlayer(Scene& scene, const Collider& collider) {
    const Object& o = collider.GetObject();
    if (o.CompareTag("Player")) return true;
    Object* player = GetObject(scene);
    return player && &o == player;
}

Vec3 TerrainPlayer::AnchorPosition(Scene& scene) {
    CharacterBehaviour* p = Player(scene);
    return p ? p->AnchorPosition() : Vec3{};
}

Vec2 TerrainPlayer::ShapeSize(Scene& scene) {
    CharacterBehaviour* p = Player(scene);
    return p ? p->SquashStates.CurrentState().Size : Vec2{};
}

Vec3 TerrainPlayer::CenterOfMass(Scene& scene) {
    CharacterBehaviour* p = Player(scene);
    Character2DPhysics* body = Body(scene);
    if (!p || !body) return AnchorPosition(scene);
    return p->GetTransform().TransformPoint(body->GetCenterOfMass());
}

Vec3 TerrainPlayer::PlayerCenter(Scene& scene) {
    CharacterBehaviour* p = Player(scene);
    return p ? p->PlayerCenter() : Vec3{};
}

bool TerrainPlayer::Grounded(Scene& scene) {
    CharacterBehaviour* p = Player(scene);
    return p && p->IsGrounded();
}

bool TerrainPlayer::IsDashing(Scene& scene) {
    CharacterBehaviour* p = Player(scene);
    return p && p->CurrentMovementState() == MOVEMENTSTATE::DASHING;
}

Vec3 TerrainPlayer::Velocity(Scene& scene) {
    Character2DPhysics* body = Body(scene);
    return body ? body->Velocity : Vec3{};
}

Vec3 TerrainPlayer::AdditionalOffset(Scene& scene) {
    DrawCharacter* d = Drawn(scene);
    return d ? d->AdditionalOffset : Vec3{};
}

void TerrainPlayer::SetAdditionalOffset(Scene& scene, Vec3 offset) {
    if (DrawCharacter* d = Drawn(scene)) d->AdditionalOffset = offset;
}

COLLISIONSIDE TerrainPlayer::GetCollisionSide(Scene& scene, Collider& platformCollider, MalleablePlatform& platform,
                                              Vec3& hitPos) {
    CharacterBehaviour* p = Player(scene);
    return p ? p->GetCollisionSide(&platformCollider, platform, hitPos) : COLLISIONSIDE::UNKNOWN;
}

void TerrainPlayer::Move(Scene& scene, Vec3 displacement) {
    if (Character2DPhysics* body = Body(scene)) body->Move(displacement);
}

void TerrainPlayer::SetJumpingOffset(Scene& scene) {
    if (Character2DPhysics* body = Body(scene)) body->SetJumpingOffset();
}

void TerrainPlayer::ResetCollider(Scene& scene, bool hardReset) {
    if (Character2DPhysics* body = Body(scene)) body->ResetCollider(hardReset);
}

void TerrainPlayer::TurnOffDashing(Scene& scene, float seconds) {
    if (CharacterBehaviour* p = Player(scene)) p->TurnOffDashing(seconds);
}

void TerrainPlayer::AddVelocity(Scene& scene, Vec3 velocity) {
    if (CharacterBehaviour* p = Player(scene)) p->AddVelocity(velocity);
}

void TerrainPlayer::DeactivateDashStates(Scene& scene, float seconds) {
    if (CharacterBehaviour* p = Player(scene)) p->DeactivateDashStates(seconds);
}

bool TerrainPlayer::IsSquashed(Scene& scene) {
    CharacterBehaviour* p = Player(scene);
    return p && p->SquashStates.CurrentState().Shape != SHAPE::Normal;
}

void TerrainPlayer::UnSquash(Scene& scene) {
    if (CharacterBehaviour* p = Player(scene)) p->UnSquash();
}

void TerrainPlayer::SetInResetShapeField(Scene& scene, bool inside) {
    if (CharacterBehaviour* p = Player(scene)) p->InResetShapeField = inside;
}

void TerrainPlayer::AllowSquashing(Scene& scene) {
    if (CharacterBehaviour* p = Player(scene)) p->AllowSquashing = true;
}

bool TerrainPlayer::MayPulse(Scene& scene) {
    CharacterBehaviour* p = Player(scene);
    return p && p->AllowDashing && p->HasControl && p->CurrentMovementState() != MOVEMENTSTATE::DASHING;
}

bool TerrainPlayer::ResetButtonPressed(Scene& scene) {
    CharacterBehaviour* p = Player(scene);
    if (p)
        if (Joystick* js = p->GetJoystick())
            if (js->buttonResetIsPress) return true;
    return scene.GetEngine().GetInput().Held(Action::Reset);
}

void TerrainPlayer::Die(Scene& scene, Color crystalizeColor) {
    if (CharacterBehaviour* p = Player(scene)) p->Die(crystalizeColor);
}

}  // namespace sq
