/*
 * Turns local collider shapes into world geometry and answers point, circle, polygon, ray and pair
 * queries on it. Each query first calls EnsureWorld, which rebuilds the cached shape only when the
 * transform's version or a shape field has changed; the subclasses supply just the BuildWorldShape
 * step. Setters and transform changes also mark the collider dirty in Physics, which it joins when
 * enabled and leaves when disabled or destroyed.
 */
#include "platform/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace sq {
namespace {

// The view only borrows the points, so they must outlive it. One or two points enclose nothing and
// are treated as a chain.
geom::ShapeView PolygonView(std::span<const Vec2> points) {
    geom::ShapeView view;
    view.kind = points.size() >= 3 ? geom::ShapeKind::Polygon : geom::ShapeKind::Chain;
    view.points = points;
    return view;
}

// The offset is added in local space, so it turns and scales with the object. An offset of (1, 0)
// under a scale of 240 moves the shape 240 world units.
void BuildPointList(const geom::Affine2& toWorld, Vec2 offset, std::span<const Vec2> local, geom::ShapeKind kind,
                    geom::WorldShape& out) {
    out.kind = kind;
    out.points.resize(local.size());
    for (size_t i = 0; i < local.size(); ++i) out.points[i] = toWorld.Apply(local[i] + offset);
}

}  // namespace

// ---- Collider ----

Collider::~Collider() {
    // The weak pointer tells whether Physics still exists. Without that check a collider that
    // outlives it would call through a dangling pointer.
    if (physics_ && !physicsLife_.expired()) physics_->Unregister(this);
}

void Collider::OnEnable() { GetScene().GetEngine().GetPhysics().Register(this); }

void Collider::OnDisable() {
    if (physics_ && !physicsLife_.expired()) physics_->Unregister(this);
}

void Collider::OnDestroy() {
    if (physics_ && !physicsLife_.expired()) physics_->Unregister(this);
}

void Collider::OnTransformChanged() {
    if (physics_ && !physicsLife_.expired()) physics_->MarkDirty(this);
}

// Two marks are needed: shapeDirty_ makes EnsureWorld rebuild although the transform's version is
// the same, and MarkDirty tells Physics to look at this collider again.
void Collider::ShapeChanged() {
    shapeDirty_ = true;
    if (physics_ && !physicsLife_.expired()) physics_->MarkDirty(this);
}

void Collider::SetOffset(Vec2 value) {
    offset = value;
    ShapeChanged();
}

// Const because queries call it; it writes only the mutable cache. shapeDirty_ starts true, so the
// first call builds whatever the version is.
void Collider::EnsureWorld() const {
    const Transform& transform = GetTransform();
    uint64_t version = transform.Version();
    if (!shapeDirty_ && version == builtVersion_) return;
    Vec3 origin = transform.TransformPoint(Vec3{0, 0, 0});
    // The 2D transform is sampled from three points: the origin and the ends of the unit axes. An
    // unrotated object at (100, 50) with scale (240, 48) gives ex = (240, 0) and ey = (0, 48).
    // Subtracting the origin leaves pure directions, with rotation and scale inside them.
    geom::Affine2 toWorld;
    toWorld.origin = origin.xy();
    toWorld.ex = transform.TransformPoint(Vec3{1, 0, 0}).xy() - toWorld.origin;
    toWorld.ey = transform.TransformPoint(Vec3{0, 1, 0}).xy() - toWorld.origin;
    worldZ_ = origin.z;
    BuildWorldShape(toWorld, world_);
    geom::FinishShape(world_);
    builtVersion_ = version;
    shapeDirty_ = false;
}

Bounds Collider::WorldBounds() const {
    EnsureWorld();
    return world_.valid ? world_.bounds : Bounds{};
}

float Collider::Depth() const {
    EnsureWorld();
    return worldZ_;
}

geom::ShapeView Collider::WorldShape() const {
    EnsureWorld();
    if (!world_.valid) return {};
    return world_.View();
}

// `hit` is written only when the ray hits, so a caller can keep an earlier result through a miss.
bool Collider::Raycast(Vec2 origin, Vec2 direction, float distance, RayHit& hit) const {
    EnsureWorld();
    if (!world_.valid) return false;
    float t = 0;
    Vec2 normal;
    if (!geom::RayShape(world_.View(), origin, direction, distance, t, normal)) return false;
    hit.collider = const_cast<Collider*>(this);
    // This is the right point only because `direction` has unit length, which makes t a distance.
    hit.point = origin + direction * t;
    hit.normal = normal;
    hit.distance = t;
    // A hit at 30 on a ray of 120 gives 0.25. An endless or zero-length ray has no meaningful
    // fraction and gets 0, which also avoids dividing by them.
    hit.fraction = distance > 0 && std::isfinite(distance) ? t / distance : 0.0f;
    return true;
}

// The bounds test rejects far points cheaply before the exact one.
bool Collider::OverlapPoint(Vec2 point) const {
    EnsureWorld();
    return world_.valid && world_.bounds.Contains(point) ? geom::PointInShape(world_.View(), point) : false;
}

bool Collider::OverlapCircle(Vec2 center, float radius) const {
    EnsureWorld();
    if (!world_.valid) return false;
    geom::ShapeView circle;
    circle.kind = geom::ShapeKind::Circle;
    circle.center = center;
    circle.radius = radius;
    return geom::ShapesOverlap(world_.View(), circle);
}

bool Collider::OverlapPolygon(std::span<const Vec2> polygon) const {
    EnsureWorld();
    if (!world_.valid || polygon.empty()) return false;
    return geom::ShapesOverlap(world_.View(), PolygonView(polygon));
}

bool Collider::Overlaps(const Collider& other) const {
    EnsureWorld();
    other.EnsureWorld();
    if (!world_.valid || !other.world_.valid) return false;
    Bounds a = world_.bounds, b = other.world_.bounds;
    // The margin comes from the larger coordinate of the first box's min corner. It lets shapes
    // that just touch reach the exact test, instead of being dropped here over a rounding error.
    float eps = geom::BoundaryEpsilon(std::max(std::fabs(a.min.x), std::fabs(a.min.y)));
    a.Expand(eps);
    if (!a.Overlaps(b)) return false;
    return geom::ShapesOverlap(world_.View(), other.world_.View());
}

// ---- BoxCollider ----

void BoxCollider::SetSize(Vec2 value) {
    size = value;
    ShapeChanged();
}

void BoxCollider::BuildWorldShape(const geom::Affine2& toWorld, geom::WorldShape& out) const {
    Vec2 h = size * 0.5f;
    // Corners run around the box, as a polygon needs; swapping two would make it cross itself.
    // With the transform (240, 48) at (100, 50), a unit box's corner (0.5, 0.5) lands on (220,
    // 74).
    const Vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    BuildPointList(toWorld, offset, local, geom::ShapeKind::Polygon, out);
}

// ---- CircleCollider ----

void CircleCollider::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

void CircleCollider::BuildWorldShape(const geom::Affine2& toWorld, geom::WorldShape& out) const {
    out.kind = geom::ShapeKind::Circle;
    out.points.clear();
    out.center = toWorld.Apply(offset);
    // A circle stays a circle under uneven scale: radius 0.5 with axes of length 2 and 3 becomes
    // 1.5. The sign of the radius is ignored.
    float scale = std::max(toWorld.ex.Length(), toWorld.ey.Length());
    out.radius = std::fabs(radius) * scale;
}

// ---- PointListCollider, PolygonCollider ----

void PointListCollider::SetPoints(std::span<const Vec2> newPoints) {
    points.assign(newPoints.begin(), newPoints.end());
    ShapeChanged();
}

void PolygonCollider::BuildWorldShape(const geom::Affine2& toWorld, geom::WorldShape& out) const {
    BuildPointList(toWorld, offset, points,
                   points.size() >= 3 ? geom::ShapeKind::Polygon : geom::ShapeKind::Chain, out);
}

// ---- EdgeCollider ----

void EdgeCollider::BuildWorldShape(const geom::Affine2& toWorld, geom::WorldShape& out) const {
    BuildPointList(toWorld, offset, points, geom::ShapeKind::Chain, out);
}

// ---- registration ----

namespace {
// Inherited fields name their type explicitly. Their member pointers belong to the base class, and
// with the type given they convert to the derived class instead of failing template deduction.
const auto kBoxCollider = ComponentType<BoxCollider>("BoxCollider")
                              .Field("Size", &BoxCollider::size)
                              .Field<Vec2>("Offset", &BoxCollider::offset)
                              .Field<bool>("IsTrigger", &BoxCollider::isTrigger);
const auto kCircleCollider = ComponentType<CircleCollider>("CircleCollider")
                                 .Field("Radius", &CircleCollider::radius)
                                 .Field<Vec2>("Offset", &CircleCollider::offset)
                                 .Field<bool>("IsTrigger", &CircleCollider::isTrigger);
const auto kPolygonCollider = ComponentType<PolygonCollider>("PolygonCollider")
                                  .Field<std::vector<Vec2>>("Points", &PolygonCollider::points)
                                  .Field<Vec2>("Offset", &PolygonCollider::offset)
                                  .Field<bool>("IsTrigger", &PolygonCollider::isTrigger);
const auto kEdgeCollider = ComponentType<EdgeCollider>("EdgeCollider")
                               .Field<std::vector<Vec2>>("Points", &EdgeCollider::points)
                               .Field<Vec2>("Offset", &EdgeCollider::offset)
                               .Field<bool>("IsTrigger", &EdgeCollider::isTrigger);
}  // namespace

}  // namespace sq
