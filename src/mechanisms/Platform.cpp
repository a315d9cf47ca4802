#include "mechanisms/Platform.h"

#include <algorithm>
#include <cmath>

#include "core/IPassenger.h"
#include "core/MeshBuilder.h"
#include "mechanisms/MovementPause.h"
#include "mechanisms/PlatformFields.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

namespace {

// One edge ray per this many units of the platform's size.
constexpr float kUnitsPerRay = 15;
// Below this a passenger counts as having gone the whole way (rounding of
// the ray distances).
constexpr float kGiveWayTolerance = 0.01f;
// Colliders near a moving platform that one look along its path finds, at most, usually.
constexpr size_t kNearbyRoom = 8;

}  // namespace

void Platform::OnCreate() {
    _collider = GetComponent<Collider>();
    _playerMask = Layers::Mask({"Player"});
    // What a moving platform meets along its path, found during play.
    _nearby.reserve(kNearbyRoom);
}

void Platform::OnFirstFrame() {
    // Derived kinds may add their collider after the base created call.
    if (!_collider) _collider = GetComponent<Collider>();
    // Looking the pause up walks the whole scene: only a platform that moves
    // needs it, so a level of a thousand still ones does not look a thousand
    // times (one that starts moving later looks when it first moves).
    if (MovingPlatform) LookUpPause();
    const Vec3 scale = GetTransform().LossyScale();
    _raycastStuff = RaycastCollisionDetection(_collider, kSkinWidth,
                                              static_cast<int>(std::lround(std::fabs(scale.y) / kUnitsPerRay)),
                                              static_cast<int>(std::lround(std::fabs(scale.x) / kUnitsPerRay)));
}

void Platform::LookUpPause() {
    _pause = MovementPause::In(GetScene());
    _pauseLookedUp = true;
}

void Platform::OnFrame() {
    if (!MovingPlatform) {
        SleepCalls(kFrameCall);
        return;
    }
    MoveWithVelocity();
}

void Platform::MoveWithVelocity() {
    if (!MovingPlatform) return;
    if (!_pauseLookedUp) LookUpPause();
    if (MovementPaused()) return;
    MovePlatformWithPassengers(Velocity * DeltaTime(), ObstacleLayers);
}

bool Platform::MovementPaused() const { return _pause && _pause->IsPauseMovement(); }

COLLISIONSIDE Platform::GetCollisionSide(const Collider& collider) {
    return _raycastStuff.GetCollisionSide(collider, true);
}

Vec3 Platform::MovePlatformWithPassengers(Vec3 d, uint32_t obstacles, bool debug) {
    // Nearly every frame nothing is near: one query instead of the edge rays.
    if (!AnythingAlong(d, _playerMask | obstacles)) {
        _playerMovement = {};
        GetTransform().Translate(d);
        return d;
    }
    CalculatePlayerMovement(d);
    MovePlayer(true);
    if (_playerMovement.Passenger && _playerMovement.MoveBeforePlatform) d = ClampToPassenger(d);
    MovePlatform(d, obstacles, debug);
    MovePlayer(false);
    return d;
}

void Platform::MovePlatform(Vec3 d, uint32_t obstacles, bool /*debug*/) {
    // Stops at the first thing on the obstacle layers, touching it; with no
    // obstacle layers the designer's path is followed whatever lies on it.
    if (obstacles && AnythingAlong(d, obstacles)) {
        const float skin = _raycastStuff.SkinWidth;
        auto stopAt = [&](const RayHit& hit) {
            const float clearance = IPassenger::Of(hit.collider) ? kPushClearance : 0.0f;
            return std::max(0.0f, hit.distance - skin - clearance);
        };
        if (d.x != 0)
            if (const RayHit hit = _raycastStuff.HorizontalCollisionDetection(Vec3{d.x, 0, 0}, obstacles))
                d.x = Sign(d.x) * std::min(std::fabs(d.x), stopAt(hit));
        if (d.y != 0)
            if (const RayHit hit = _raycastStuff.VerticalCollisionDetection(Vec3{0, d.y, 0}, obstacles))
                d.y = Sign(d.y) * std::min(std::fabs(d.y), stopAt(hit));
    }
    GetTransform().Translate(d);
}

void Platform::MakeUnitQuad() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = GetObject().AddComponent<MeshRenderer>();
    MeshBuilder builder;
    renderer->mesh = builder.CreateUnitQuadMesh();
    // Lit from above: the quad's top edge at the platform colour, its
    // bottom a little darker (the renderer's colour tints both).
    constexpr float kBottomShade = 0.8f;
    const Color bottom(kBottomShade, kBottomShade, kBottomShade, 1);
    renderer->mesh.colors = {bottom, Color::White(), Color::White(), bottom};
    auto* collider = GetComponent<PolygonCollider>();
    if (!collider) collider = GetObject().AddComponent<PolygonCollider>();
    const Vec2 square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    collider->SetPoints(std::span<const Vec2>(square));
    _collider = collider;
}

void Platform::CalculatePlayerMovement(Vec3 d) {
    _playerMovement = {};
    if (!AnythingAlong(d, _playerMask)) return;
    const float sx = Sign(d.x), sy = Sign(d.y);
    const float skin = _raycastStuff.SkinWidth;
    auto passengerOf = [](const RayHit& hit) { return hit ? IPassenger::Of(hit.collider) : nullptr; };

    // In the way above or below: pushed ahead, and taken along sideways when lifted.
    if (d.y != 0) {
        const RayHit hit = _raycastStuff.VerticalCollisionDetection(Vec3{0, d.y, 0}, _playerMask);
        const float clearance = sy < 0 ? kPushClearance : 0.0f;
        if (IPassenger* p = passengerOf(hit))
            _playerMovement = {p, {sy > 0 ? d.x : 0.0f, d.y - sy * (hit.distance - skin - clearance), 0}, true};
    }
    // In the way sideways: pushed ahead.
    if (d.x != 0) {
        const RayHit hit = _raycastStuff.HorizontalCollisionDetection(Vec3{d.x, 0, 0}, _playerMask);
        if (IPassenger* p = passengerOf(hit))
            _playerMovement = {p, {d.x - sx * (hit.distance - skin - kPushClearance), 0, 0}, true};
    }
    // Standing on a platform that slides or sinks: carried after it.
    if ((d.y == 0 && d.x != 0) || sy < 0) {
        const RayHit hit = _raycastStuff.VerticalCollisionDetection(Vec3{0, skin, 0}, _playerMask);
        if (IPassenger* p = passengerOf(hit)) _playerMovement = {p, d, false};
    }
}

void Platform::MovePlayer(bool beforeMovePlatform) {
    if (_playerMovement.Passenger && _playerMovement.MoveBeforePlatform == beforeMovePlatform)
        _playerMovement.Passenger->Move(_playerMovement.Displacement);
}

Vec3 Platform::ClampToPassenger(Vec3 d) {
    // The push may have been cut short by terrain behind the passenger: the
    // platform goes only as far as the passenger went, and the passenger,
    // caught between the two, is squashed along that axis.
    const float skin = _raycastStuff.SkinWidth;
    IPassenger* passenger = _playerMovement.Passenger;
    if (d.y != 0) {
        const RayHit hit = _raycastStuff.VerticalCollisionDetection(Vec3{0, d.y, 0}, _playerMask);
        const float clearance = d.y < 0 ? kPushClearance : 0.0f;
        const float room = hit ? std::max(0.0f, hit.distance - skin - clearance) : std::fabs(d.y);
        if (hit && IPassenger::Of(hit.collider) == passenger && room + kGiveWayTolerance < std::fabs(d.y)) {
            d.y = Sign(d.y) * room;
            passenger->Squash(SquashType::Vertical, 0);
        }
    }
    if (d.x != 0) {
        const RayHit hit = _raycastStuff.HorizontalCollisionDetection(Vec3{d.x, 0, 0}, _playerMask);
        const float room = hit ? std::max(0.0f, hit.distance - skin - kPushClearance) : std::fabs(d.x);
        if (hit && IPassenger::Of(hit.collider) == passenger && room + kGiveWayTolerance < std::fabs(d.x)) {
            d.x = Sign(d.x) * room;
            passenger->Squash(SquashType::Horizontal, 0);
        }
    }
    return d;
}

bool Platform::AnythingAlong(Vec3 movement, uint32_t mask, bool bothWays) {
    if (!_collider || !mask) return false;
    const Bounds b = _collider->WorldBounds();
    // The edge rays reach a skin past the movement; a unit more for rounding.
    const float reach = _raycastStuff.SkinWidth + 1;
    const Vec2 back = bothWays ? Vec2{std::fabs(movement.x), std::fabs(movement.y)}
                               : Vec2{std::max(-movement.x, 0.0f), std::max(-movement.y, 0.0f)};
    const Vec2 ahead = bothWays ? back : Vec2{std::max(movement.x, 0.0f), std::max(movement.y, 0.0f)};
    const Vec2 min{b.min.x - reach - back.x, b.min.y - reach - back.y};
    const Vec2 max{b.max.x + reach + ahead.x, b.max.y + reach + ahead.y};
    QueryFilter filter;
    filter.layerMask = mask;
    filter.hitTriggers = false;
    // Off its own layer, the platform's own collider is passed over before
    // the exact shape test.
    return OffOwnLayer([&] {
        GetEngine().GetPhysics().OverlapBox((min + max) * 0.5f, max - min, 0, _nearby, filter);
        for (const Collider* c : _nearby)
            if (&c->GetObject() != &GetObject()) return true;
        return false;
    });
}

Platform* Platform::Of(const Collider* collider) {
    return collider ? collider->GetObject().GetComponentInParent<Platform>() : nullptr;
}

static const bool kPlatformRegistration = [] {
    ComponentType<Platform> type("Platform");
    PlatformFields(type);
    return true;
}();

}  // namespace sq
