#pragma once
// Collision shapes for the physics queries and trigger volumes. A collider's
// shape is given in its object's local space (plus `offset`) and goes through
// the object's world transform: position, rotation and lossy scale, so a unit
// box scaled (240, 48) is a 240 x 48 box.
//
// Shape fields are written through the setters (SetSize, SetRadius,
// SetPoints, SetOffset); code that writes a field directly (isTrigger
// included) calls ShapeChanged() afterwards. Until then queries and trigger
// volumes keep the shape they last saw: nothing compares the fields to notice
// a change, so an unchanged collider costs nothing per step.
//
// Trigger volumes (isTrigger) report, once per physics step, the colliders
// of other objects that overlap them (any layer; a collider never meets
// colliders on its own object). Both objects hear about it: every component
// of the trigger's object gets OnTriggerEnter/Stay/Leave(other collider) and
// every component of the other object gets them with the trigger collider;
// disabled components too, so that a switched-off component can wake itself
// up. Enter comes on the first step of an overlap, Stay on each later one,
// Leave on the first step without it, or when either collider is switched
// off; a destroyed collider's contacts end silently. Two triggers meet once.
// Only pairs with a collider whose shape changed since the last step are
// tested again; the others keep their overlap.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Object.h"
#include "platform/Physics.h"

namespace sq {

class Collider : public Component {
public:
    // Designer fields.
    bool isTrigger = false;  // a volume that raises enter/stay/leave; rays still see it
    Vec2 offset{};           // local units, added to every shape point before the transform
    // Set by code, not designers: a trigger volume that only cares about some
    // colliders pairs with no others, so neither side hears of those (a
    // platform's contact volume lying on its own platform for ever costs
    // nothing). Asked when either shape changes; null: every collider.
    bool (*meetsOnly)(const Collider& other) = nullptr;
    // Set by code too: of the pairs it meets, those whose stays matter (the
    // others still get enter and leave). A reset beam lying over a settled
    // platform hears of it coming and going, and spends nothing on it while
    // it stays. Asked when either shape changes, as meetsOnly; null: all.
    bool (*staysOnly)(const Collider& other) = nullptr;

    ~Collider() override;

    // Engine calls.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformChanged() override;

    // World-space geometry for the current transform and fields. Shapes with
    // an inside (box, circle, polygon) are closed: their boundary is inside.
    virtual Bounds WorldBounds() const;
    // `direction` is unit length. An origin inside hits at distance 0 with
    // normal = -direction.
    virtual bool Raycast(Vec2 origin, Vec2 direction, float distance, RayHit& hit) const;
    virtual bool OverlapPoint(Vec2 point) const;
    virtual bool OverlapCircle(Vec2 center, float radius) const;
    virtual bool OverlapPolygon(std::span<const Vec2> polygon) const;
    virtual bool Overlaps(const Collider& other) const;
    // World z of the object: the depth the query filters compare.
    float Depth() const;
    geom::ShapeView WorldShape() const;

    void SetOffset(Vec2 value);
    void ShapeChanged();

protected:
    // Fills `out` (kind, points or center/radius) in world space.
    virtual void BuildWorldShape(const geom::Affine2& toWorld, geom::WorldShape& out) const = 0;

private:
    friend class Physics;
    void EnsureWorld() const;

    // World cache, rebuilt on demand when the transform or the fields change.
    mutable geom::WorldShape world_;
    mutable float worldZ_ = 0;
    mutable uint64_t builtVersion_ = 0;
    mutable bool shapeDirty_ = true;

    // Physics bookkeeping.
    Physics* physics_ = nullptr;
    std::weak_ptr<bool> physicsLife_;
    int proxyId_ = -1;
    int registeredIndex_ = -1;
    bool queuedDirty_ = false;
    bool queuedMoved_ = false;  // its shape was rebuilt since the last trigger pass
    uint64_t changedAround_ = 0;  // Physics::ChangesAround
    bool reportedBad_ = false;  // a warning about bad geometry was logged
    Vec2 proxyCenter_{};
    uint32_t serial_ = 0;  // registration order: deterministic tie-breaks and contact keys
};

class BoxCollider : public Collider {
public:
    Vec2 size{1, 1};  // local units

    void SetSize(Vec2 value);

protected:
    void BuildWorldShape(const geom::Affine2& toWorld, geom::WorldShape& out) const override;
};

class CircleCollider : public Collider {
public:
    float radius = 0.5f;  // local units; scaled by the larger axis of the lossy scale

    void SetRadius(float value);

protected:
    void BuildWorldShape(const geom::Affine2& toWorld, geom::WorldShape& out) const override;
};

// Shapes given by a list of local points; rewriting the list every physics
// step is cheap (no allocation while the count stays), but a writer that
// knows nothing changed should not: every rewrite counts as a move.
class PointListCollider : public Collider {
public:
    std::vector<Vec2> points;  // local units

    void SetPoints(std::span<const Vec2> newPoints);
    void SetPoints(const std::vector<Vec2>& newPoints) { SetPoints(std::span<const Vec2>(newPoints)); }
};

// Any simple polygon, concave allowed, either winding. Fewer than 3 points
// make a zero-area outline that rays and overlaps still touch.
class PolygonCollider : public PointListCollider {
protected:
    void BuildWorldShape(const geom::Affine2& toWorld, geom::WorldShape& out) const override;
};

// An open polyline: rays and overlaps touch its segments; it has no inside.
class EdgeCollider : public PointListCollider {
protected:
    void BuildWorldShape(const geom::Affine2& toWorld, geom::WorldShape& out) const override;
};

}  // namespace sq
