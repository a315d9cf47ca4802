#include "terrain/TerrainPlayer.h"

#include "platform/Collider.h"
#include "platform/Object.h"

namespace sq {

bool TerrainPlayer::Present() { return false; }
Object* TerrainPlayer::GetObject() { return nullptr; }
bool TerrainPlayer::IsPlayer(const Collider& collider) { return collider.GetObject().CompareTag("Player"); }
Vec3 TerrainPlayer::AnchorPosition() { return {}; }
Vec2 TerrainPlayer::ShapeSize() { return {}; }
Vec3 TerrainPlayer::CenterOfMass() { return {}; }
Vec3 TerrainPlayer::PlayerCenter() { return {}; }
bool TerrainPlayer::Grounded() { return false; }
bool TerrainPlayer::IsDashing() { return false; }
Vec3 TerrainPlayer::Velocity() { return {}; }
Vec3 TerrainPlayer::AdditionalOffset() { return {}; }
void TerrainPlayer::SetAdditionalOffset(Vec3) {}
COLLISIONSIDE TerrainPlayer::GetCollisionSide(Collider&, MalleablePlatform&, Vec3&) { return COLLISIONSIDE::UNKNOWN; }
void TerrainPlayer::Move(Vec3) {}
void TerrainPlayer::SetJumpingOffset() {}
void TerrainPlayer::ResetCollider(bool) {}
void TerrainPlayer::TurnOffDashing(float) {}
void TerrainPlayer::AddVelocity(Vec3) {}
void TerrainPlayer::DeactivateDashStates(float) {}
bool TerrainPlayer::IsSquashed() { return false; }
void TerrainPlayer::UnSquash() {}
void TerrainPlayer::SetInResetShapeField(bool) {}
void TerrainPlayer::AllowSquashing() {}
bool TerrainPlayer::MayPulse() { return false; }
void TerrainPlayer::Die(Color) {}

}  // namespace sq
