#include "character/CharacterCollisionManager.h"

#include <cmath>

#include "character/Character2DPhysics.h"
#include "character/CharacterBehaviour.h"
#include "character/CharacterInput.h"
#include "character/DrawCharacter.h"
#include "core/ExtentionMethods.h"
#include "core/ICollision.h"
#include "character/PlatformPassenger.h"
#include "core/UtilityFunctions.h"
#include "mechanisms/AirPlatform.h"
#include "mechanisms/BouncingPlatform.h"
#include "mechanisms/BreakablePlatform.h"
#include "mechanisms/Door.h"
#include "mechanisms/Platform.h"
#include "platform/CameraShake.h"
#include "platform/Collider.h"
#include "platform/Registry.h"
#include "terrain/DeformablePlatform.h"
#include "terrain/OneWayPlatform.h"

namespace sq {

namespace {

constexpr float kImpactSoundCooldown = 0.4f;  // seconds
// Breakables that give way keep this much of a dash's speed.
constexpr float kBreakableDashKeep = 0.8f;
// Walking into a wall at more than this share of the top speed thumps.
constexpr float kWallSoundSpeedShare = 0.5f;
// Vents push by the blob's width (units) across these spans: the least push
// at the first width, the most at the second.
constexpr float kHorizontalVentNarrow = 10, kHorizontalVentWide = 24;
constexpr float kVerticalVentNarrow = 24, kVerticalVentWide = 100;
// A grounded blob drawn between these widths (units) stays on the ground in an upward vent.
constexpr float kGroundedUnliftedMin = 30, kGroundedUnliftedMax = 90;

bool IsSide(COLLISIONSIDE s) { return s == COLLISIONSIDE::LEFT || s == COLLISIONSIDE::RIGHT; }
bool IsVertical(COLLISIONSIDE s) { return s == COLLISIONSIDE::TOP || s == COLLISIONSIDE::BOTTOM; }

PlatformType TypeOf(const Collider* collider) {
    const Platform* platform = Platform::Of(collider);
    return platform ? platform->Type : PlatformType::UNKNOWN;
}

}  // namespace

// ---- engine calls ----

void CharacterCollisionManager::OnFirstFrame() {
    _behaviour = GetComponent<CharacterBehaviour>();
    _input = GetComponent<CharacterInput>();
    _physics = GetComponent<Character2DPhysics>();
    _drawCharacter = GetComponent<DrawCharacter>();
    _collider = GetComponent<PolygonCollider>();
    _started = true;
    Subscribe();
}

void CharacterCollisionManager::OnEnable() {
    if (_started) Subscribe();
}

void CharacterCollisionManager::OnDisable() {
    if (_physics && _collisionToken) _physics->CollisionEvent.Unsubscribe(_collisionToken);
    _collisionToken = 0;
}

void CharacterCollisionManager::Subscribe() {
    if (!_physics || _collisionToken) return;
    _collisionToken = _physics->CollisionEvent.Subscribe(
        [this](Collider* collider, bool onTriggerEnter, const RayHit& hit) { EnterCollision(collider, onTriggerEnter, hit); });
}

void CharacterCollisionManager::OnTriggerEnter(Collider& other) {
    // Trigger calls reach disabled components too; a switched-off dispatch hears nothing.
    if (!IsActiveAndEnabled()) return;
    EnterCollision(&other, true, RayHit{});
}

void CharacterCollisionManager::OnTriggerStay(Collider& other) {
    if (!IsActiveAndEnabled() || !Ready()) return;
    // Air vents push every step the blob stays inside them (the vent's own
    // object answers; a parent's platform does not count).
    auto* vent = dynamic_cast<AirPlatform*>(other.GetObject().GetComponent<Platform>());
    if (!vent || vent->Type != PlatformType::AIR) return;
    ManageCollisions(&other, COLLISIONSIDE::BOTTOM, true, RayHit{});
    // A vent that is off neither pushes nor holds the blob up.
    _physics->ApplyGravity = !(vent->TurnOffGravityInsideArea && vent->IsOn());
    if (!vent->IsOn()) _input->ExternalForceApplying = false;
}

void CharacterCollisionManager::OnTriggerLeave(Collider& other) {
    if (!Ready()) return;
    const Platform* platform = other.GetObject().GetComponent<Platform>();
    if (!platform || platform->Type != PlatformType::AIR) return;
    _input->ExternalForceApplying = false;
    _physics->ApplyGravity = true;
}

// ---- the dispatch ----

void CharacterCollisionManager::EnterCollision(Collider* collider, bool onTriggerEnter, const RayHit& hit) {
    if (!Ready() || !collider) return;
    const ICollision* collision = ExtentionMethods::GetICollision(collider);
    // Collectibles handle their own triggers.
    if (!collision || collision->GetCollisionType() == COLLISIONTYPE::COLLECTIBLE) return;
    const COLLISIONSIDE side = GetCollisionSide(collider);
    if (side == COLLISIONSIDE::UNKNOWN) return;
    ManageCollisions(collider, side, onTriggerEnter, hit);
}

COLLISIONSIDE CharacterCollisionManager::GetCollisionSide(const Collider* collider) {
    if (!Ready()) return COLLISIONSIDE::UNKNOWN;
    const Vec3 v = _physics->Velocity;
    COLLISIONSIDE h = COLLISIONSIDE::UNKNOWN, vertical = COLLISIONSIDE::UNKNOWN;
    if (v.x != 0 && _physics->FindColliderHorizontal(collider)) h = v.x > 0 ? COLLISIONSIDE::RIGHT : COLLISIONSIDE::LEFT;
    if (v.y != 0 && _physics->FindColliderVertical(collider, true))
        vertical = v.y > 0 ? COLLISIONSIDE::TOP : COLLISIONSIDE::BOTTOM;
    // A side dash meets things with its side first; so does anything a one-way platform stops.
    const bool sideFirst = ExtentionMethods::IsOneWayPlatform(collider) ||
                           (_behaviour->CurrentMovementState() == MOVEMENTSTATE::DASHING && _behaviour->DashVelocity.x != 0);
    if (sideFirst) return h != COLLISIONSIDE::UNKNOWN ? h : vertical;
    return vertical != COLLISIONSIDE::UNKNOWN ? vertical : h;
}

void CharacterCollisionManager::ManageCollisions(Collider* collider, COLLISIONSIDE side, bool onTriggerEnter,
                                                 const RayHit& hit) {
    const ICollision* collision = ExtentionMethods::GetICollision(collider);
    if (!collision || !Ready()) return;
    switch (collision->GetCollisionType()) {
        case COLLISIONTYPE::PLATFORM: PlatformCollision(collider, side, onTriggerEnter, hit); break;
        case COLLISIONTYPE::DOOR:
            // A door also plays its dash-into sound when dashed into; otherwise it is a crystal door.
            if (_behaviour->CurrentMovementState() == MOVEMENTSTATE::DASHING)
                if (auto* door = collider->GetObject().GetComponentInParent<Door>()) door->PlayDashIntoSFX();
            [[fallthrough]];
        case COLLISIONTYPE::CRYSTAL_DOOR:
            _behaviour->ChangeMovementState(StopCharacterMovementCollsion(collider, side, true, PlatformType::NONSQUASH));
            KillJump(collider, side);
            break;
        default: break;
    }
}

void CharacterCollisionManager::PlatformCollision(Collider* collider, COLLISIONSIDE side, bool onTriggerEnter,
                                                  const RayHit& hit) {
    const PlatformType type = TypeOf(collider);
    switch (type) {
        case PlatformType::HARD: {
            const MOVEMENTSTATE f = HardPlatformCollision(side, hit);
            const MOVEMENTSTATE s = StopCharacterMovementCollsion(collider, side, true, PlatformType::NONSQUASH);
            const MOVEMENTSTATE current = _behaviour->CurrentMovementState();
            if (f == MOVEMENTSTATE::FROZEN && !_behaviour->HuggingWallDontSquash)
                _behaviour->ChangeMovementState(MOVEMENTSTATE::FROZEN);
            else if (s != current && current != MOVEMENTSTATE::FROZEN)
                _behaviour->ChangeMovementState(s);
            KillJump(collider, side);
            break;
        }
        case PlatformType::NONSQUASH:
        case PlatformType::ONE_WAY: {
            // A dash along its axis into non-squash terrain shakes the view hard.
            if (type == PlatformType::NONSQUASH && DashingIntoSide(side))
                if (CameraShake* shake = CameraShake::Main(GetScene())) shake->Shake(0.05f, {15, 15}, 10, 0.8f, 0, {}, 0.01f);
            const MOVEMENTSTATE s = StopCharacterMovementCollsion(collider, side, true, PlatformType::NONSQUASH);
            if (s != MOVEMENTSTATE::DASHING) _behaviour->ChangeMovementState(s);
            KillJump(collider, side);
            break;
        }
        case PlatformType::SOFT:
            BouncyPlatformCollision(collider, side, onTriggerEnter);
            KillJump(collider, side);
            break;
        case PlatformType::BREAKABLE:
            BreakablePlatformCollision(collider, side, onTriggerEnter);
            StopCharacterMovementCollsion(collider, side, true, PlatformType::BREAKABLE);
            KillJump(collider, side);
            break;
        case PlatformType::DEFORM:
            DeformPlatformCollision(collider, side);
            _behaviour->ChangeMovementState(StopCharacterMovementCollsion(collider, side, true, PlatformType::DEFORM));
            KillJump(collider, side);
            break;
        case PlatformType::AIR:
            if (auto* vent = dynamic_cast<AirPlatform*>(Platform::Of(collider)))
                if (vent->IsOn() && _behaviour->CurrentMovementState() != MOVEMENTSTATE::FROZEN)
                    AirPlatformCollisions(*vent);
            break;
        case PlatformType::FLUID:  // water handles the blob itself
        default: break;
    }
}

MOVEMENTSTATE CharacterCollisionManager::StopCharacterMovementCollsion(Collider* collider, COLLISIONSIDE side,
                                                                       bool /*killMovement*/, PlatformType type) {
    const MOVEMENTSTATE current = _behaviour->CurrentMovementState();
    const bool dashing = current == MOVEMENTSTATE::DASHING;
    const float keep = type == PlatformType::BREAKABLE && dashing ? kBreakableDashKeep : 0.0f;
    const bool oneWay = ExtentionMethods::IsOneWayPlatform(collider);
    // A one-way platform touched from the side or below does not stop the
    // blob; it shows that the blob goes through.
    auto feedback = [&] {
        if (auto* platform = dynamic_cast<OneWayPlatform*>(Platform::Of(collider)))
            platform->OneWayFeedback(_behaviour->AnchorPosition());
    };
    if (IsSide(side)) {
        if (oneWay) feedback();
        else StopHorizontalMovement(keep);
    } else if (side == COLLISIONSIDE::BOTTOM) {
        _physics->Velocity.y *= keep;
    } else if (side == COLLISIONSIDE::TOP) {
        if (oneWay) feedback();
        else _physics->Velocity.y *= keep;
    }

    MOVEMENTSTATE result = MOVEMENTSTATE::NORMAL;
    if (oneWay) result = side == COLLISIONSIDE::BOTTOM && dashing ? MOVEMENTSTATE::NORMAL : current;

    // Landing gives the dashes back (after the cool-down when it ends a dash).
    if (side == COLLISIONSIDE::BOTTOM) {
        if (dashing) _behaviour->ResetDashStatesAfterDashCoolDown();
        else _behaviour->ResetDashStates();
    }
    return result;
}

void CharacterCollisionManager::StopHorizontalMovement(float keep) {
    if (std::fabs(_input->PlayerHMoveSpeed) > _input->MaxMoveSpeed * kWallSoundSpeedShare && !impactSoundCD)
        PlayImpactSound();
    _physics->Velocity.x *= keep;
    _input->PlayerHMoveSpeed *= keep;
    _input->PlayerHExternalSpeed *= keep;
}

void CharacterCollisionManager::KillJump(const Collider* collider, COLLISIONSIDE side) {
    if (side != COLLISIONSIDE::TOP || ExtentionMethods::IsOneWayPlatform(collider)) return;
    if (!impactSoundCD) PlayImpactSound();
    // A head bump ends the jump and its hold.
    _input->HasJumped = true;
    _input->CanHoldJump = false;
}

bool CharacterCollisionManager::DashingIntoSide(COLLISIONSIDE side) const {
    if (_behaviour->CurrentMovementState() != MOVEMENTSTATE::DASHING) return false;
    const Vec3 dash = _behaviour->DashVelocity;
    return (IsSide(side) && dash.x != 0) || (IsVertical(side) && dash.y != 0);
}

MOVEMENTSTATE CharacterCollisionManager::HardPlatformCollision(COLLISIONSIDE side, const RayHit& hit) {
    if (!DashingIntoSide(side) || !_behaviour->AllowSquashing) return MOVEMENTSTATE::NORMAL;
    if (IsSide(side)) {
        // A side contact on a surface facing straight up (a step's top) is no wall.
        if (hit && std::fabs(Vec2::Dot(hit.normal, {0, 1})) == 1.0f) return MOVEMENTSTATE::NORMAL;
        _behaviour->Squash(SquashType::Horizontal, 0);
    } else {
        if (hit && static_cast<int>(std::fabs(Vec2::Dot(hit.normal, {-1, 0}))) == 1) return MOVEMENTSTATE::NORMAL;
        _behaviour->Squash(SquashType::Vertical, 0);
    }
    return _physics->Grounded ? MOVEMENTSTATE::NORMAL : MOVEMENTSTATE::FROZEN;
}

void CharacterCollisionManager::BouncyPlatformCollision(Collider* collider, COLLISIONSIDE side, bool onTriggerEnter) {
    // Springy platforms throw the blob from their bounce volumes; a plain
    // contact with their surface does nothing more.
    if (!onTriggerEnter) return;
    auto* platform = dynamic_cast<BouncingPlatform*>(Platform::Of(collider));
    auto* passenger = GetComponent<PlatformPassenger>();
    if (!platform || !passenger) return;
    const bool dashing = _behaviour->CurrentMovementState() == MOVEMENTSTATE::DASHING;
    platform->BounceEffect(side, dashing, *passenger);

    Vec3& velocity = _physics->Velocity;
    float h = 0, v = 0;
    if (IsSide(side)) {
        h = -velocity.x * platform->GetHorizontalBounceModifier(_behaviour->SquashStates.CurrentState().Shape);
        _input->PlayerHMoveSpeed = 0;
        _behaviour->NoMovementTimer(platform->NoMovementTimeAfterCollision);
        _behaviour->NoDashTimer(platform->NoDashTimeAfterCollision);
        if (dashing) v = platform->HorizontalVerticalBoost;
    } else if (IsVertical(side)) {
        const float m = dashing ? platform->VerticalBounceModifier : platform->NonDashVerticalBounceModifier;
        if (side == COLLISIONSIDE::BOTTOM) _behaviour->NoDashTimer(platform->NoDashTimeAfterCollision);
        // Too slow to bounce: it just stops.
        if (std::fabs(m * velocity.y) < BouncingPlatform::kMinVerticalBounce) velocity.y = 0;
        else v = -m * velocity.y;
    }
    _behaviour->ChangeMovementState(MOVEMENTSTATE::NORMAL);
    if (h != 0) {
        velocity.x = h;
        _input->PlayerHMoveSpeed = h;
    }
    if (v != 0) velocity.y = v;
}

void CharacterCollisionManager::AirPlatformCollisions(const AirPlatform& vent) {
    const Vec2 dir = vent.BlowDirection;
    if (dir.x == 0 && dir.y == 0) return;
    const Vec2 range = vent.AccelerationStepRange;
    const float width = _behaviour->Width();
    if (vent.Vertical()) {
        // Wider blobs catch more air.
        float a = UtilityFunctions::Map(width, kVerticalVentNarrow, kVerticalVentWide, range.x, range.y) * dir.y;
        // A round blob standing on the ground is not lifted off it.
        if (_physics->Grounded && width > kGroundedUnliftedMin && width < kGroundedUnliftedMax) a = 0;
        _physics->Velocity.y += a;
    } else {
        const float a = UtilityFunctions::Map(width, kHorizontalVentNarrow, kHorizontalVentWide, range.x, range.y);
        _input->PlayerHExternalSpeed += a * dir.x;
    }
    _input->ExternalForceApplying = true;
    _input->ExternalForceMaxSpeed = vent.MaxSpeedInArea;
}

void CharacterCollisionManager::BreakablePlatformCollision(Collider* collider, COLLISIONSIDE side,
                                                           bool /*onTriggerEnter*/) {
    auto* platform = dynamic_cast<BreakablePlatform*>(Platform::Of(collider));
    auto* passenger = GetComponent<PlatformPassenger>();
    if (!platform || !passenger || !_collider) return;
    const bool dashing = _behaviour->CurrentMovementState() == MOVEMENTSTATE::DASHING;
    if (!dashing || !platform->WillBreak(*_collider)) {
        // The wrong way: it shudders along the blow and crumbles a little
        // where it was hit, once per shudder (a blob leaning on it touches it every frame).
        if (platform->State() != BreakablePlatform::BreakableState::Whole) return;
        const Vec2 along = IsSide(side) ? Vec2{BreakablePlatform::kShudderOffset, 0} : Vec2{0, BreakablePlatform::kShudderOffset};
        platform->StartShudder(along, BreakablePlatform::kShudderDuration);
        platform->StartCrumble(side, *passenger);
        return;
    }
    if (DashingIntoSide(side)) platform->BreakPlatform(*passenger, side, false);
}

bool CharacterCollisionManager::DeformPlatformCollision(Collider* collider, COLLISIONSIDE side) {
    if (!DashingIntoSide(side)) return false;
    // The dent is made where the blob's centre of mass is.
    auto* platform = collider->GetObject().GetComponentInParent<DeformablePlatform>();
    const bool dented = platform && platform->Deform(side, GetTransform().Position() + _physics->GetCenterOfMass(), true);
    // A short, light shake sells the hit, dent or not.
    if (CameraShake* shake = CameraShake::Main(GetScene())) shake->Shake(0.1f, {2.5f, 2.5f}, 12, 0.8f, 0, {}, 0);
    return dented;
}

void CharacterCollisionManager::PlayImpactSound() {
    StartSequence(*this, ImpactSoundCooldown(), "impactSound");
    _behaviour->HorizontalImpactSound();
}

Sequence CharacterCollisionManager::ImpactSoundCooldown() {
    impactSoundCD = true;
    co_await Wait(kImpactSoundCooldown);
    impactSoundCD = false;
}

// ---- registration ----

namespace {

const bool kCharacterCollisionManagerRegistration = [] {
    ComponentType<CharacterCollisionManager>("CharacterCollisionManager");
    return true;
}();

}  // namespace

}  // namespace sq
