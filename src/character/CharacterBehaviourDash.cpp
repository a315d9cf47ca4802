// The player's dash: the DASHING state and its effects.
#include "character/CharacterBehaviour.h"

#include <cmath>
#include <string>

#include "character/Character2DPhysics.h"
#include "character/CharacterInput.h"
#include "character/DrawCharacter.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

namespace {

// A dash that has not reached its distance after this long is blocked.
constexpr float kDashTimeout = 3.0f;  // seconds
// Dashes in water run at this fraction of their speed.
constexpr float kWaterDashFactor = 0.5f;

}  // namespace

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
            RemoveEffectLater(burst);
        }
}

// A dash runs in three phases: it travels toward its end point, leaves with
// its exit velocity on the frame after it got there, then lets normal input
// run for DashBufferTime before the state returns to normal.
void CharacterBehaviour::DashingUpdate() {
    if (!_physics) return;
    switch (_dashPhase) {
        case DashPhase::Travel:
            DashTravel();
            break;
        case DashPhase::Leave:
            DashLeave();
            break;
        case DashPhase::Buffer:
            DashBuffer();
            break;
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

}  // namespace sq
