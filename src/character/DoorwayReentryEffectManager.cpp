#include "character/DoorwayReentryEffectManager.h"

#include "character/Character2DPhysics.h"
#include "character/CharacterBehaviour.h"
#include "character/CharacterInput.h"
#include "character/DrawCharacter.h"
#include "character/ScalerObject.h"
#include "platform/Engine.h"
#include "platform/ParticleSystem.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace sq {

void DoorwayReentryEffectManager::OnFirstFrame() {
    // On the first frame rather than when made: the player must exist.
    _mainParts = GetComponent<ParticleSystem>();
    _goalSize = GetTransform().LocalScale();
    GetTransform().SetLocalScale({});
    ScaleSystem(true, kGrowTime);
    StartSequence(*this, DelayedScale(kHoldTime, false, kShrinkTime), "delayedScale");
    StartSequence(*this, PlayerMomentumThrow(kThrowDelay), "throw");
    if (!AffectPlayer) return;
    if (CharacterBehaviour* player = CharacterBehaviour::Instance(GetScene())) {
        player->SetPosition(GetTransform().Position());
        PlayerAffecting();
    }
}

void DoorwayReentryEffectManager::ScaleSystem(bool scaleUp, float period) {
    StartSequence(*this, ScaleRoutine(scaleUp, period), "scale");
}

Sequence DoorwayReentryEffectManager::ScaleRoutine(bool scaleUp, float period) {
    co_await ScaleTo(GetTransform(), scaleUp ? _goalSize : Vec3{}, period, EaseType::ElasticInOut);
}

Sequence DoorwayReentryEffectManager::DelayedScale(float delay, bool scaleUp, float period) {
    co_await Wait(delay);
    ScaleSystem(scaleUp, period);
}

void DoorwayReentryEffectManager::PlayerAffecting() {
    CharacterBehaviour* player = CharacterBehaviour::Instance(GetScene());
    if (!player) return;
    // Held still, without gravity or control, inside the holder.
    player->KillMovement(false);
    const Vec3 here = GetTransform().Position();
    Object* holder = HolderObject.empty() ? nullptr : GetEngine().Instantiate(HolderObject, here);
    if (!holder) holder = GetScene().CreateObject("Doorway Holder");
    holder->GetTransform().SetPosition(here);
    holder->GetTransform().SetRotation(GetTransform().Rotation());
    // Made before its first frame: it must not shrink away by itself.
    if (auto* scaler = holder->GetComponent<ScalerObject>()) scaler->ScaleOnStart = false;
    _scalerParent = holder;
    player->SetPosition(here);
    // Into the holder while it still has a size, then the holder shrinks to
    // nothing: parented the other way round, keeping its place in the world
    // would divide the blob's scale by zero.
    player->GetTransform().SetParent(&holder->GetTransform(), true);
    holder->GetTransform().SetLocalScale({});
}

Sequence DoorwayReentryEffectManager::PlayerMomentumThrow(float period) {
    co_await Wait(period);
    CharacterBehaviour* player = CharacterBehaviour::Instance(GetScene());
    if (!player) co_return;
    player->EnableMovement(true);
    player->GetTransform().SetParent(nullptr, true);
    player->GetTransform().SetLocalScale({1, 1, 1});
    if (Character2DPhysics* physics = player->PhysicsBody()) physics->Velocity = {kThrowSpeed, 0, 0};
    if (CharacterInput* input = player->CharInput()) {
        // The input keeps a push only up to its limit (as a wall jump sets it).
        input->ExternalForceMaxSpeed = kThrowExternalSpeed;
        input->PlayerHExternalSpeed = kThrowExternalSpeed;
    }
    player->HasControl = true;
    if (DrawCharacter* draw = player->GetDrawCharacter()) draw->PlayEyeParticles();
    _thrown = true;
}

static const auto kDoorwayReentryEffectManagerRegistration =
    ComponentType<DoorwayReentryEffectManager>("DoorwayReentryEffectManager")
        .Field("AffectPlayer", &DoorwayReentryEffectManager::AffectPlayer)
        .Field("HolderObject", &DoorwayReentryEffectManager::HolderObject);

}  // namespace sq
