/*
 * Forwards calls about the player to the ITerrainPlayer the scene holds. Each call looks it up
 * afresh through Player(), so no pointer is kept here that could outlive a player. Without one,
 * reads fall back to zero, false, null or UNKNOWN, and commands are dropped. IsPlayer and
 * ResetButtonPressed differ: they can still answer true then, from a tag or from the input.
 */
#include "terrain/TerrainPlayer.h"

#include "core/GameActions.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "terrain/ITerrainPlayer.h"

namespace sq {

namespace {
ITerrainPlayer* Player(Scene& scene) { return scene.Single<ITerrainPlayer>(); }
}  // namespace

bool TerrainPlayer::Present(Scene& scene) { return Player(scene) != nullptr; }

Object* TerrainPlayer::GetObject(Scene& scene) {
    ITerrainPlayer* p = Player(scene);
    return p ? &p->PlayerObject() : nullptr;
}

// The tag is tried first, so a tagged object counts even when it is not the player's root or the
// scene has no player; the pointer comparison then covers an untagged root.
bool TerrainPlayer::IsPlayer(Scene& scene, const Collider& collider) {
    const Object& o = collider.GetObject();
    if (o.CompareTag("Player")) return true;
    Object* player = GetObject(scene);
    return player && &o == player;
}

// The zero fallback looks the same as an anchor at the origin; ask Present first where the
// difference matters.
Vec3 TerrainPlayer::AnchorPosition(Scene& scene) {
    ITerrainPlayer* p = Player(scene);
    return p ? p->AnchorPosition() : Vec3{};
}

// Both sides are zero without a player, so check before dividing by them.
Vec2 TerrainPlayer::ShapeSize(Scene& scene) {
    ITerrainPlayer* p = Player(scene);
    return p ? p->ShapeSize() : Vec2{};
}

Vec3 TerrainPlayer::CenterOfMass(Scene& scene) {
    ITerrainPlayer* p = Player(scene);
    return p ? p->CenterOfMass() : Vec3{};
}

Vec3 TerrainPlayer::PlayerCenter(Scene& scene) {
    ITerrainPlayer* p = Player(scene);
    return p ? p->PlayerCenter() : Vec3{};
}

// No player gives the same answer as a player in the air.
bool TerrainPlayer::Grounded(Scene& scene) {
    ITerrainPlayer* p = Player(scene);
    return p && p->IsGrounded();
}

Vec3 TerrainPlayer::AdditionalOffset(Scene& scene) {
    ITerrainPlayer* p = Player(scene);
    return p ? p->AdditionalOffset() : Vec3{};
}

void TerrainPlayer::SetAdditionalOffset(Scene& scene, Vec3 offset) {
    if (ITerrainPlayer* p = Player(scene)) p->SetAdditionalOffset(offset);
}

// Without a player hitPos keeps the value the caller passed in, and the answer is UNKNOWN.
COLLISIONSIDE TerrainPlayer::GetCollisionSide(Scene& scene, Collider& platformCollider, MalleablePlatform& platform,
                                              Vec3& hitPos) {
    ITerrainPlayer* p = Player(scene);
    return p ? p->GetCollisionSide(&platformCollider, platform, hitPos) : COLLISIONSIDE::UNKNOWN;
}

void TerrainPlayer::Move(Scene& scene, Vec3 displacement) {
    if (ITerrainPlayer* p = Player(scene)) p->MoveBody(displacement);
}

void TerrainPlayer::SetJumpingOffset(Scene& scene) {
    if (ITerrainPlayer* p = Player(scene)) p->SetJumpingOffset();
}

void TerrainPlayer::ResetCollider(Scene& scene, bool hardReset) {
    if (ITerrainPlayer* p = Player(scene)) p->ResetCollider(hardReset);
}

void TerrainPlayer::TurnOffDashing(Scene& scene, float seconds) {
    if (ITerrainPlayer* p = Player(scene)) p->TurnOffDashing(seconds);
}

void TerrainPlayer::AddVelocity(Scene& scene, Vec3 velocity) {
    if (ITerrainPlayer* p = Player(scene)) p->AddVelocity(velocity);
}

void TerrainPlayer::DeactivateDashStates(Scene& scene, float seconds) {
    if (ITerrainPlayer* p = Player(scene)) p->DeactivateDashStates(seconds);
}

bool TerrainPlayer::IsSquashed(Scene& scene) {
    ITerrainPlayer* p = Player(scene);
    return p && p->IsSquashed();
}

void TerrainPlayer::UnSquash(Scene& scene) {
    if (ITerrainPlayer* p = Player(scene)) p->UnSquash();
}

void TerrainPlayer::SetInResetShapeField(Scene& scene, bool inside) {
    if (ITerrainPlayer* p = Player(scene)) p->SetInResetShapeField(inside);
}

void TerrainPlayer::AllowSquashing(Scene& scene) {
    if (ITerrainPlayer* p = Player(scene)) p->PermitSquashing();
}

bool TerrainPlayer::MayPulse(Scene& scene) {
    ITerrainPlayer* p = Player(scene);
    return p && p->MayPulse();
}

// A player's answer is final, even when false; the Reset action is read straight from the input
// only when there is no player, so the button still works in such scenes.
bool TerrainPlayer::ResetButtonPressed(Scene& scene) {
    if (ITerrainPlayer* p = Player(scene)) return p->ResetButtonPressed();
    return scene.GetEngine().GetInput().Held(Action::Reset);
}

void TerrainPlayer::Die(Scene& scene, Color crystalizeColor) {
    if (ITerrainPlayer* p = Player(scene)) p->Die(crystalizeColor);
}

}  // namespace sq
