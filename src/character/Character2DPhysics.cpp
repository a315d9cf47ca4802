#include "character/Character2DPhysics.h"

#include <cmath>
#include <optional>
#include <string>

#include "character/DrawCharacter.h"
#include "core/ExtentionMethods.h"
#include "core/UtilityFunctions.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/StateDump.h"

namespace sq {

namespace {

constexpr Vec2 kUp{0, 1};
constexpr Vec2 kDown{0, -1};

// Aerial sideways moves that would end closer than this to a wall are
// dropped: the blob sticks to the wall instead of creeping along it.
constexpr float kMinAerialSideMove = 0.3f;
// Side rays for diagonal movement start from this angle between the
// movement and the leading normal, in degrees.
constexpr float kSideRayAngle = 1.0f;
// Grounded moves shorter than this (units per frame) are dropped, so that a
// resting blob never jitters.
constexpr float kMinGroundedMove = 1.0f;
// The slope probe of a walk: from SkinWidth above a bottom point, this far down.
constexpr float kSlopeProbeLength = 3.0f;
// The wall probe's corner ray runs this far above the corner, clear of the
// ground the corner stands on.
constexpr float kCornerProbeLift = 1.0f;
// Anchor search: rays start this far above the highest bottom point and
// reach this much beyond the lowest one.
constexpr float kAnchorRise = 5.0f;
constexpr float kAnchorReach = 20.0f;
// Contour placement: the obstruction ray starts this far inside the ground
// so that a point resting on the surface does not hit it.
constexpr float kObstructionLift = 0.05f;
// The surface ray reaches this far to either side of the placed point.
constexpr float kSurfaceProbeHalf = 5.0f;
// Jump-corner probes reach this far above and below each bottom corner.
constexpr float kJumpProbeHalf = 5.0f;
// A hard reset looks for open space for the rest shape in steps of this.
constexpr float kClearStep = 4.0f;  // units
// Bottom corners closer in height than this stand level: leaving the ground
// keeps the corner the rest shape hangs from.
constexpr float kLevelCorners = 1.0f;

Vec3 Flat(Vec2 v) { return {v.x, v.y, 0.0f}; }
Vec2 Xy(Vec3 v) { return {v.x, v.y}; }

}  // namespace

// ---- engine calls ----

void Character2DPhysics::OnFirstFrame() {
    _collider2D = GetComponent<PolygonCollider>();
    if (!_collider2D) _collider2D = GetObject().AddComponent<PolygonCollider>();
    _drawCharacter = GetComponent<DrawCharacter>();
    platformMask_ = Layers::Mask({"Platform"});
    if (!_drawCharacter) {
        Log::Error("Character2DPhysics on " + GetObject().Name() + ": no DrawCharacter on the object; the blob cannot move");
        return;
    }
    InitializeCollider();
    ready_ = true;
}

void Character2DPhysics::OnAfterFrame() {
    if (!ready_) return;
    const float dt = DeltaTime();
    LastVelocity = Velocity;
    Grounded = CheckGround();
    const Vec3 looked = Velocity;
    if (!Grounded && ApplyGravity) Velocity += Gravity * dt;
    const Vec3 step = Velocity * dt;
    Move(step);
    // A blob that did not move with the velocity it looked with (at rest)
    // has the ground the first look found: nothing ran in between.
    if (step.Length() != 0 || Velocity != looked) Grounded = CheckGround();
    cornerOnlyGround_ = !Grounded && landedOnCorner_;
    Grounded = Grounded || cornerOnlyGround_;
    landedOnCorner_ = false;
    if (const Fit fit = ContourUpdateCollider(); fit.pushBack) GetTransform().Translate(fit.push);
    OnFinishUpdateCharacter.Raise(dt);
}

void Character2DPhysics::DumpState(StateDump& root) const {
    StateDump player = root.Child("player");
    player.Set("position", GetTransform().Position());
    player.Set("velocity", Velocity);
    player.Set("grounded", Grounded);
    const Vec2 origin = WorldOrigin();
    for (const CharacterColliderPoint& p : _colliderPoints) {
        player.Push("contour", origin + p.ContourPoint);
        player.Push("normals", Xy(p.Normal));
    }
}

// ---- helpers ----

Vec2 Character2DPhysics::WorldOrigin() const { return Xy(GetTransform().Position()); }

RayHit Character2DPhysics::Cast(Vec2 origin, Vec2 direction, float length, uint32_t mask) {
    return UtilityFunctions::Raycast(GetEngine().GetPhysics(), origin, direction, _raycastArray, length, mask);
}

bool Character2DPhysics::SideRaysFromLeft(Vec2 v, Vec2 n, bool falling) const {
    const float c = falling ? Vec2::Cross(v, n) : Vec2::Cross(n, v);
    return c >= 0;
}

void Character2DPhysics::FollowContour() {
    // The fit and the rest shape place the contour in local space, from the
    // bottom-left corner's last place: ground rising under a resting blob
    // (a dent springing back), a corner hanging into a dent at take-off or a
    // ledge would otherwise leave the contour ever further from the object,
    // with the eyes, the anchor and everything else on the object behind.
    // Moving the object by the corner's drift and the contour back by the
    // same amount keeps the blob where it is in the world.
    const Vec2 drift = _colliderPoints[0].ContourPoint - _colliderPoints[0].BasePoint;
    if (drift.x == 0 && drift.y == 0) return;
    GetTransform().Translate(Flat(drift));
    for (CharacterColliderPoint& p : _colliderPoints) p.ContourPoint -= drift;
}

void Character2DPhysics::WritePolygon() {
    for (size_t i = 0; i < _colliderPoints.size(); ++i) polygonPoints_[i] = _colliderPoints[i].ContourPoint;
    if (_collider2D) _collider2D->SetPoints(std::span<const Vec2>(polygonPoints_));
}

// ---- set-up ----

void Character2DPhysics::InitializeCollider() {
    if (!_drawCharacter) return;
    ring_ = _drawCharacter->Ring();
    const int count = ring_.Count();
    const auto& vertices = _drawCharacter->Vertices();
    if (static_cast<int>(vertices.size()) < count) {
        Log::Error("Character2DPhysics on " + GetObject().Name() + ": the drawn ring has " +
                   std::to_string(vertices.size()) + " vertices, expected " + std::to_string(count + 1));
        return;
    }
    _colliderPoints.clear();
    for (int i = 0; i < count; ++i) _colliderPoints.emplace_back(Xy(vertices[static_cast<size_t>(i)]));
    polygonPoints_.assign(static_cast<size_t>(count), Vec2{});
    restPoints_.assign(static_cast<size_t>(count), Vec2{});
    allHits_.reserve(16);
    WritePolygon();
    ResetColliderNormals();
}

void Character2DPhysics::UpdateCollider() {
    if (!_drawCharacter) return;
    _drawCharacter->RestRing(restPoints_);
    if (restPoints_.size() != _colliderPoints.size()) {
        // The ring changed size: rebuild everything for the new one.
        InitializeCollider();
        return;
    }
    for (size_t i = 0; i < _colliderPoints.size(); ++i) {
        _colliderPoints[i].BasePoint = restPoints_[i];
        _colliderPoints[i].ContourPoint = restPoints_[i];
    }
    ResetColliderNormals();
}

void Character2DPhysics::ResetColliderNormals() {
    const int a = ring_.A(), count = static_cast<int>(_colliderPoints.size());
    for (int i = 0; i < count; ++i) {
        Vec3 n;
        if (i == 0 || i >= 3 * a) n = {0, -1, 0};
        else if (i <= a) n = {-1, 0, 0};
        else if (i < 2 * a) n = {0, 1, 0};
        else n = {1, 0, 0};
        _colliderPoints[static_cast<size_t>(i)].Normal = n;
    }
}

// ---- per-frame ----

bool Character2DPhysics::CheckGround() {
    const float s = Sign(Velocity.y);
    const RayHit hit = CheckVertical(Vec3{0, -1, 0}, CollisionLayer, ShapeType::Contour);
    if (!hit) return false;
    // A ray that starts inside solid terrain meets it at once, looking like
    // ground right under the blob. Sinking or at rest, that is a blob
    // buried in the ground, which the contour fit lifts out; rising (a jump
    // along a wall with the contour leaning into it, this frame or at its
    // start) it is no landing, and taking it for one left the blob with no
    // anchor, reset into the wall.
    const bool rising = Velocity.y > 0 || LastVelocity.y > 0;  // a bump on the way up stops Velocity
    if (rising && !(hit.distance > 0)) return false;
    if (!ExtentionMethods::IsOneWayPlatform(hit.collider)) return true;
    // A one-way platform carries the blob only from above, and a ray that
    // starts inside it (rising through) does not count.
    if (s > 0) return false;
    return hit.distance > 0;
}

void Character2DPhysics::Move(Vec3 d) { MoveBy(d, false); }

void Character2DPhysics::Carry(Vec3 d) { MoveBy(d, true); }

void Character2DPhysics::MoveBy(Vec3 d, bool carried) {
    landedOnCorner_ = false;
    if (!ready_ || d.Length() == 0) return;
    RayHit horizontal, vertical;
    const bool walking = d.y == 0 && !carried;
    if (d.y == 0) {
        horizontal = GroundedHorizontalDetection(d, carried);
    } else {
        if (d.x != 0) horizontal = AerialHorizontalDetection(d);
        vertical = AerialVerticalDetection(d);
    }
    GetTransform().Translate(d);
    dropSinceFit_ += std::max(0.0f, -d.y);
    if (walking && d.Length() > 0) StayOnWalkableGround(d.Length());
    if (vertical) EnterCollision(vertical.collider, false, vertical);
    if (horizontal) EnterCollision(horizontal.collider, false, horizontal);
}

RayHit Character2DPhysics::AerialHorizontalDetection(Vec3& d) {
    const int a = ring_.A();
    const Vec2 origin = WorldOrigin();
    RayHit remembered;
    const bool left = Sign(d.x) <= 0;
    // Left: 1 .. a (left interior and the top-left corner); right: 3a-1 down to 2a.
    const int first = left ? 1 : 3 * a - 1;
    const int step = left ? 1 : -1;
    for (int k = 0; k < a; ++k) {
        const int i = first + k * step;
        const Vec2 dir = Xy(d).Normalized();
        const RayHit hit = Cast(origin + _colliderPoints[static_cast<size_t>(i)].ContourPoint, dir, Xy(d).Length(),
                                CollisionLayer);
        if (!hit || ExtentionMethods::IsOneWayPlatform(hit.collider)) continue;
        const float x = hit.distance * dir.x;
        d.x = std::fabs(x) >= kMinAerialSideMove ? x : 0.0f;
        remembered = hit;
    }
    return remembered;
}

RayHit Character2DPhysics::AerialVerticalDetection(Vec3& d) {
    const int n = ring_.N, a = ring_.A(), count = ring_.Count();
    const Vec2 origin = WorldOrigin();
    const bool falling = Sign(d.y) <= 0;
    RayHit remembered;
    // Falling: the bottom interior from L-1 toward 3a+1; rising: the top interior from a+1.
    const int first = falling ? count - 1 : a + 1;
    const int step = falling ? -1 : 1;
    for (int k = 0; k < n; ++k) {
        const int i = first + k * step;
        const Vec2 dir = Xy(d).Normalized();
        const RayHit hit = Cast(origin + _colliderPoints[static_cast<size_t>(i)].ContourPoint, dir, Xy(d).Length(),
                                CollisionLayer);
        if (!hit) continue;
        const bool oneWay = ExtentionMethods::IsOneWayPlatform(hit.collider);
        // Rising never lands on a one-way platform; falling lands on it
        // unless the ray started inside it.
        if (oneWay && !(falling && hit.distance > 0)) continue;
        d.y = hit.distance * dir.y;
        remembered = hit;
    }
    // A flat bottom falling onto a slope meets it with its uphill corner
    // first, which the interior rays do not see: it would sink into the
    // slope. A corner stops the fall on walkable ground only; on a ledge's
    // edge it slips past as before (the fit finds no ground under the rest).
    if (falling) {
        for (int i : {0, 3 * a}) {
            const Vec2 dir = Xy(d).Normalized();
            const Vec2 corner = _colliderPoints[static_cast<size_t>(i)].ContourPoint;
            const RayHit hit = Cast(origin + corner, dir, Xy(d).Length(), CollisionLayer);
            if (!hit || !(hit.distance > 0) || Vec2::Angle(hit.normal, kUp) >= MaxSlopeAngle) continue;
            if (ExtentionMethods::IsOneWayPlatform(hit.collider)) continue;
            // A slope rises toward the corner: the neighbour inward has the
            // ground within what a walkable slope drops over one segment.
            const Vec2 inner = _colliderPoints[static_cast<size_t>(i == 0 ? count - 1 : 3 * a + 1)].ContourPoint;
            const float segment = Vec2::Distance(inner, corner);
            const float below = hit.distance + segment * std::tan(MaxSlopeAngle * kDeg2Rad) + SkinWidth;
            if (!Cast(origin + inner, kDown, below, CollisionLayer)) continue;
            d.y = hit.distance * dir.y;
            remembered = hit;
            landedOnCorner_ = true;
        }
    }

    // Diagonal movement also probes the leading side.
    const Vec2 leadNormal = Xy(_colliderPoints[static_cast<size_t>(first)].Normal);
    const Vec2 v = Xy(d).Normalized();
    if (Vec2::Angle(v, leadNormal) >= kSideRayAngle) {
        const bool fromLeft = SideRaysFromLeft(v, leadNormal, falling);
        for (int k = 0; k < n; ++k) {
            const int i = fromLeft ? 1 + k : 3 * a - 1 - k;
            const Vec2 dir = Xy(d).Normalized();
            const RayHit hit = Cast(origin + _colliderPoints[static_cast<size_t>(i)].ContourPoint, dir,
                                    Xy(d).Length(), CollisionLayer);
            if (!hit || ExtentionMethods::IsOneWayPlatform(hit.collider)) continue;
            d.y = hit.distance * dir.y;
            remembered = hit;
        }
    }
    return remembered;
}

RayHit Character2DPhysics::GroundedHorizontalDetection(Vec3& d, bool keepSmallMoves) {
    const int n = ring_.N, a = ring_.A(), count = ring_.Count();
    const Vec2 origin = WorldOrigin();
    const float s = Sign(d.x);
    const float m = d.Length();
    Vec2 direction{s, 0};

    // Slope probe, from the leading bottom corner inward along the bottom.
    for (int k = 0; k < n; ++k) {
        const int i = s < 0 ? (k == 0 ? 0 : count - k) : 3 * a + k;
        const Vec2 from = origin + _colliderPoints[static_cast<size_t>(i)].ContourPoint + kUp * SkinWidth;
        const RayHit hit = Cast(from, kDown, kSlopeProbeLength, CollisionLayer);
        if (!hit) continue;
        if (Vec2::Angle(hit.normal, kUp) > 0) direction = UtilityFunctions::RotateVector(s * -90.0f, hit.normal);
        break;
    }
    const Vec2 walk = direction.Normalized();
    d = Flat(walk * m);

    // Wall probe from the leading side; gentler surfaces are walked over. A
    // steep face stops the side SkinWidth short of it, and one more ray from
    // just above the leading bottom corner keeps that corner clear of faces
    // that lean back (steeper than MaxSlopeAngle but not upright). A corner
    // that touched a face would make the contour fit push the whole blob back
    // a segment, and the blob would shake against every wall.
    RayHit remembered;
    float length = m + 2 * SkinWidth;
    const int corner = s < 0 ? 0 : 3 * a;
    for (int k = 0; k <= n; ++k) {
        const bool cornerRay = k == n;
        const int i = cornerRay ? corner : (s < 0 ? 1 + k : 3 * a - 1 - k);
        Vec2 from = origin + _colliderPoints[static_cast<size_t>(i)].ContourPoint - direction * SkinWidth;
        if (cornerRay) from += kUp * kCornerProbeLift;
        const RayHit hit = Cast(from, direction, length, CollisionLayer);
        if (!hit || Vec2::Angle(hit.normal, kUp) <= MaxSlopeAngle) continue;
        const float travel = hit.distance - 2 * SkinWidth;  // negative: already too close, step back
        d = Flat(walk * travel);
        length = std::max(travel, 0.0f) + 2 * SkinWidth;
        remembered = hit;
    }
    if (!keepSmallMoves && d.Length() < kMinGroundedMove) d = {};
    return remembered;
}

void Character2DPhysics::StayOnWalkableGround(float walked) {
    // Walking over the top of a slope or off its foot, the flat walk leaves
    // the ground the bottom stood on while a walkable surface lies just
    // below: without this the blob would fly off every downhill edge.
    if (CheckGround()) return;
    const int a = ring_.A(), count = ring_.Count();
    const Vec2 origin = WorldOrigin();
    const float reach = walked * std::tan(MaxSlopeAngle * kDeg2Rad) + SkinWidth;
    float drop = -1;
    for (int i = 3 * a + 1; i < count; ++i) {
        const Vec2 from = origin + _colliderPoints[static_cast<size_t>(i)].ContourPoint + kUp * SkinWidth;
        const RayHit hit = Cast(from, kDown, reach + SkinWidth, CollisionLayer);
        if (!hit || !(hit.distance > 0) || Vec2::Angle(hit.normal, kUp) >= MaxSlopeAngle) continue;
        if (drop < 0 || hit.distance < drop) drop = hit.distance;
    }
    if (drop < 0) return;  // a ledge: the blob falls
    GetTransform().Translate(Flat(kDown * (drop - SkinWidth)));
    dropSinceFit_ += std::max(0.0f, drop - SkinWidth);
}

// ---- contour fit ----

// The fit, step by step: find the anchor, drape the bottom from it, then
// raise the sides and the top on the bottom corners, leaning with the
// ground when both ends tilt the same way.
Character2DPhysics::Fit Character2DPhysics::ContourUpdateCollider() {
    const float drop = dropSinceFit_;
    dropSinceFit_ = 0.0f;
    if (!Grounded) {
        LeaveTheGround();
        ResetCollider(false);
        return {};
    }
    const std::optional<ContourAnchor> anchor = FindAnchor(drop);
    if (!anchor) {
        // A corner that caught the edge of a ledge holds nothing up: the blob
        // is still falling.
        if (cornerOnlyGround_) {
            Grounded = false;
            LeaveTheGround();
            ResetCollider(false);
            return {};
        }
        Log::Warning("<color=red>No Anchor Point</color>");
        ResetCollider(true);
        return {};
    }
    if (const Fit draped = DrapeBottom(*anchor); draped.pushBack) return draped;
    const Lean lean = LeanOfTheEnds();
    RaiseSides(lean);
    RaiseTop(lean);
    FollowContour();
    WritePolygon();
    _drawCharacter->DrawContourShape(_colliderPoints, GetCenterOfMass(), Grounded);
    fitOnGround_ = true;
    // The eyes look along the blob's up.
    contourUp_ = lean.on ? Flat(lean.up) : Vec3{0, 1, 0};
    return {};
}

void Character2DPhysics::LeaveTheGround() {
    const bool tookOff = fitOnGround_;
    fitOnGround_ = false;
    // A jump or a throw chose its corner and rises clear of the ground; a
    // blob that walked or slid off hangs the rest shape from its lower
    // bottom corner. Hung from the higher one, the shape would lift it in
    // one frame to that corner's height (up the lip of a dent, to the top of
    // a slope) and leave it hanging against the face there; from the lower
    // one the draped contour is kept until the rest shape fits. Which corner
    // is the left one must not matter, or a place and its mirror image give
    // different blobs.
    if (!tookOff || Velocity.y > 0) return;
    const int right = ring_.BottomRight();
    const float leftY = _colliderPoints[0].ContourPoint.y;
    const float rightY = _colliderPoints[static_cast<size_t>(right)].ContourPoint.y;
    if (std::fabs(leftY - rightY) < kLevelCorners) return;
    _jumpOffsetIndex = leftY < rightY ? 0 : right;
}

std::optional<Character2DPhysics::ContourAnchor> Character2DPhysics::FindAnchor(float drop) {
    const int a = ring_.A(), count = ring_.Count();
    const Vec2 origin = WorldOrigin();
    auto point = [this](int i) -> const CharacterColliderPoint& { return _colliderPoints[static_cast<size_t>(i)]; };

    // Height range of the bottom side (3a .. L-1 and 0).
    float lo = point(0).ContourPoint.y, hi = lo;
    for (int i = 3 * a; i < count; ++i) {
        lo = std::min(lo, point(i).ContourPoint.y);
        hi = std::max(hi, point(i).ContourPoint.y);
    }

    // The bottom interior point nearest the ground below it (the lowest index
    // on a tie). The move has already carried the contour down with the
    // object: walking or dashing down a slope drops the whole flat bottom by
    // the walk's fall, so the part still over the ground it leaves sinks
    // into it. The rays start from above where the bottom stood before the
    // move (the blob was there, so it is open space); from the moved bottom,
    // a fall of more than the rise would start every ray inside the ground,
    // find no anchor and leave the blob buried.
    std::optional<ContourAnchor> anchor;
    const float reachY = lo + kAnchorRise - kAnchorReach;  // as deep as the rays reach
    auto search = [&](float fromY) {
        for (int i = 3 * a + 1; i < count; ++i) {
            const Vec2 from = origin + Vec2{point(i).ContourPoint.x, fromY};
            const RayHit hit = Cast(from, kDown, fromY - reachY, CollisionLayer);
            if (!hit || !(hit.distance > 0)) continue;
            if (!anchor || hit.distance < anchor->hit.distance) anchor = ContourAnchor{i, hit};
        }
    };
    search(hi + kAnchorRise + drop);
    // A bottom buried deeper still (the shape reset flat across the foot of
    // a slope, at the end of a dash) is searched for from the blob's top,
    // the open space the body stands in.
    if (!anchor) {
        float top = hi;
        for (const CharacterColliderPoint& p : _colliderPoints) top = std::max(top, p.ContourPoint.y);
        if (top > hi + kAnchorRise + drop) search(top);
    }
    return anchor;
}

Character2DPhysics::Fit Character2DPhysics::DrapeBottom(const ContourAnchor& anchor) {
    const int a = ring_.A(), count = ring_.Count();
    CharacterColliderPoint& p = _colliderPoints[static_cast<size_t>(anchor.index)];
    p.ContourPoint = anchor.hit.point - WorldOrigin();
    p.Normal = Flat(-anchor.hit.normal);
    // Toward the bottom-left corner, then round to index 0, and toward the
    // bottom-right corner. A side whose point would cross a face stops there
    // and asks for the push back; the other side is draped all the same, so
    // that the side the face is on makes no difference. Faces on both sides
    // push together.
    Fit fit;
    auto stop = [&fit](const Fit& placed) {
        if (!placed.pushBack) return false;
        fit.pushBack = true;
        fit.push += placed.push;
        return true;
    };
    for (int k = anchor.index + 1; k <= count; ++k) {
        const int h = k == count ? 0 : k;
        const int before = h == 0 ? count - 1 : h - 1;
        if (stop(RaycastContourPlacing(h, before))) break;
    }
    for (int h = anchor.index - 1; h >= 3 * a; --h)
        if (stop(RaycastContourPlacing(h, h + 1))) break;
    return fit;
}

Character2DPhysics::Lean Character2DPhysics::LeanOfTheEnds() const {
    // The flatter end wins, ties go to the bottom-right; both ends must tilt
    // the same way (two flat ends, a valley or a ridge do not lean).
    const int a = ring_.A();
    const Vec2 n0 = Xy(_colliderPoints[0].Normal), nR = Xy(_colliderPoints[static_cast<size_t>(3 * a)].Normal);
    const float angleL = Vec2::Angle(kUp, -n0), angleR = Vec2::Angle(kUp, -nR);
    const float hL = Sign(n0.x), hR = Sign(nR.x);
    const int reference = angleL >= angleR ? 3 * a : 0;
    const float angle = angleL >= angleR ? angleR : angleL;
    return {hR != -hL && angle > RotateAngleDifference,
            (-Xy(_colliderPoints[static_cast<size_t>(reference)].Normal)).Normalized()};
}

void Character2DPhysics::RaiseSides(const Lean& lean) {
    const int a = ring_.A();
    auto point = [this](int i) -> CharacterColliderPoint& { return _colliderPoints[static_cast<size_t>(i)]; };
    const Vec2 n0 = Xy(point(0).Normal), nR = Xy(point(3 * a).Normal);
    // The left side from the bottom-left corner, the right side from the bottom-right one.
    for (int k = 1; k <= a; ++k) {
        const float dist = Vec2::Distance(point(k).BasePoint, point(0).BasePoint);
        point(k).ContourPoint = point(0).ContourPoint + (lean.on ? lean.up * dist : Vec2{0, dist});
        point(k).Normal = Flat(UtilityFunctions::RotateVector(-90.0f, n0));
    }
    for (int k = 2 * a; k < 3 * a; ++k) {
        const float dist = Vec2::Distance(point(k).BasePoint, point(3 * a).BasePoint);
        point(k).ContourPoint = point(3 * a).ContourPoint + (lean.on ? lean.up * dist : Vec2{0, dist});
        point(k).Normal = Flat(UtilityFunctions::RotateVector(90.0f, nR));
    }
}

void Character2DPhysics::RaiseTop(const Lean& lean) {
    // Each top interior point mirrors its bottom partner, or, leaning, spans
    // the two top corners.
    const int a = ring_.A(), count = ring_.Count();
    auto point = [this](int i) -> CharacterColliderPoint& { return _colliderPoints[static_cast<size_t>(i)]; };
    const Vec2 topLeft = point(a).ContourPoint, topRight = point(2 * a).ContourPoint;
    const float topSpan = Vec2::Distance(point(2 * a).BasePoint, point(a).BasePoint);
    for (int m = a + 1; m < 2 * a; ++m) {
        const int u = count + a - m;
        if (lean.on) {
            const float t = topSpan > 0 ? Clamp01(Vec2::Distance(point(m).BasePoint, point(a).BasePoint) / topSpan) : 0;
            point(m).ContourPoint = Vec2::Lerp(topLeft, topRight, t);
        } else {
            point(m).ContourPoint = point(u).ContourPoint - point(u).BasePoint + point(m).BasePoint;
            point(m).Normal = -point(u).Normal;
        }
    }
}

Character2DPhysics::Fit Character2DPhysics::RaycastContourPlacing(int i, int before) {
    CharacterColliderPoint& p = _colliderPoints[static_cast<size_t>(i)];
    const CharacterColliderPoint& prev = _colliderPoints[static_cast<size_t>(before)];
    const Vec2 n = Xy(prev.Normal);

    // 1-2. The rest segment turned by the surface tilt at `before`.
    const float theta = Vec2::Angle(kDown, -n);
    const float sigma = n.x >= 0 ? 1.0f : -1.0f;
    const Vec2 rest = p.BasePoint - prev.BasePoint;
    const float dist = rest.Length();
    const Vec2 dir = UtilityFunctions::RotateVector((180.0f - theta) * sigma, rest.Normalized());

    // 3-5. Obstruction along the segment, surface across its end.
    const Vec2 origin = WorldOrigin();
    const Vec2 w = origin + prev.ContourPoint;
    const RayHit obstruction = Cast(w - n * kObstructionLift, dir, dist, CollisionLayer);
    const Vec2 q = w + dir * dist;
    const RayHit surface = Cast(q - n * kSurfaceProbeHalf, n, 2 * kSurfaceProbeHalf, platformMask_);

    // 6-7. Snap onto a walkable surface, except the bottom corners, which
    //      continue their neighbour's direction (that is how the blob
    //      overhangs a ledge). A surface ray that starts inside the ground
    //      (in a valley, where the rest segment runs into the other face)
    //      has not found the surface and does not count.
    const bool surfaceFound = surface && surface.distance > 0;
    const float slope = surfaceFound ? Vec2::Angle(surface.normal, kUp) : 0.0f;
    const bool corner = i == 0 || i == ring_.BottomRight();
    if (surfaceFound && slope < MaxSlopeAngle && !corner) {
        p.ContourPoint = surface.point - origin;
        p.Normal = Flat(-surface.normal);
        return {};
    }
    if (obstruction) {
        // 8. Ground the blob can walk on is no obstacle: at the foot of a
        //    slope or in a valley the segment bends onto the face it ran
        //    into and goes on along it, instead of throwing the blob back.
        if (obstruction.distance > 0 && Vec2::Angle(obstruction.normal, kUp) < MaxSlopeAngle) {
            Vec2 along = Vec2::Perpendicular(obstruction.normal);
            if (Vec2::Dot(along, dir) < 0) along = -along;
            p.ContourPoint = obstruction.point + along * (dist - obstruction.distance) - origin;
            p.Normal = Flat(-obstruction.normal);
            return {};
        }
        //    A steeper face: push the whole blob back by the segment, away
        //    from the face. Straight back along the segment is the same for
        //    an upright wall, but on a face that leans (the lower lip of a
        //    dent) it would shove the blob up along the face into the terrain.
        return {true, Flat(obstruction.normal * dist)};
    }
    // 9. Free: continue the neighbour's direction.
    p.ContourPoint = prev.ContourPoint + dir * dist;
    p.Normal = Flat(n);
    return {};
}

void Character2DPhysics::RestShape() {
    const int a = ring_.A();
    const Vec2 base0 = _colliderPoints[0].BasePoint;
    const float w = Vec2::Distance(base0, _colliderPoints[static_cast<size_t>(3 * a)].BasePoint);
    const Vec2 anchor = _jumpOffsetIndex != 0 ? _colliderPoints[static_cast<size_t>(3 * a)].ContourPoint + Vec2{-w, 0}
                                              : _colliderPoints[0].ContourPoint;
    for (size_t i = 0; i < _colliderPoints.size(); ++i)
        restPoints_[i] = anchor + _colliderPoints[i].BasePoint - base0;
}

bool Character2DPhysics::RestShapeClear(Vec2 shift, float* overlapX) {
    QueryFilter filter;
    filter.layerMask = CollisionLayer;
    const Vec2 origin = WorldOrigin() + shift;
    float sum = 0;
    int inside = 0;
    for (const Vec2& p : restPoints_)
        if (GetEngine().GetPhysics().OverlapPoint(origin + p, filter)) {
            if (!overlapX) return false;
            sum += p.x;
            ++inside;
        }
    if (overlapX && inside > 0) *overlapX = sum / static_cast<float>(inside);
    return inside == 0;
}

void Character2DPhysics::PlaceRestShapeClear() {
    // The rest shape at the jump corner, else at the other bottom corner,
    // else around the body's centre, moved away from the terrain it would
    // overlap, sideways or up, by as little as frees it: a blob that lost
    // its ground leaning against a wall or a dent's lip would otherwise be
    // set upright inside it, and stay there. Where nothing within a body's
    // width is clear, the jump corner's shape it is.
    RestShape();
    if (RestShapeClear()) return;
    const int a = ring_.A(), right = ring_.BottomRight();
    const Vec2 base0 = _colliderPoints[0].BasePoint;
    auto placeAt = [&](Vec2 corner) {
        for (size_t i = 0; i < _colliderPoints.size(); ++i) restPoints_[i] = corner + _colliderPoints[i].BasePoint - base0;
    };
    const Vec2 width = _colliderPoints[static_cast<size_t>(right)].BasePoint - base0;
    placeAt(_jumpOffsetIndex != 0 ? _colliderPoints[0].ContourPoint
                                  : _colliderPoints[static_cast<size_t>(right)].ContourPoint - width);
    if (RestShapeClear()) return;
    Vec2 restCentre;
    for (int m = a + 1; m < 2 * a; ++m) restCentre += _colliderPoints[static_cast<size_t>(m)].BasePoint;
    for (int b = 3 * a + 1; b < ring_.Count(); ++b) restCentre += _colliderPoints[static_cast<size_t>(b)].BasePoint;
    restCentre = restCentre / static_cast<float>(2 * ring_.N) - base0;
    const Vec2 centre = Xy(GetCenterOfMass());
    placeAt(centre - restCentre);
    float overlapX = centre.x;
    if (RestShapeClear({}, &overlapX)) return;
    // Away from the side the overlap is on first.
    const float away = overlapX > centre.x ? -1.0f : 1.0f;
    const float reach = width.Length();
    for (float d = kClearStep; d <= reach; d += kClearStep)
        for (const Vec2 shift : {Vec2{away * d, 0}, Vec2{-away * d, 0}, Vec2{0, d}})
            if (RestShapeClear(shift)) {
                for (Vec2& p : restPoints_) p += shift;
                return;
            }
    RestShape();
}

void Character2DPhysics::ResetCollider(bool hardReset) {
    if (_colliderPoints.empty() || !_drawCharacter) return;
    if (hardReset) {
        PlaceRestShapeClear();
    } else {
        RestShape();
        if (!RestShapeClear()) {
            FollowContour();
            WritePolygon();
            _drawCharacter->DrawContourShape(_colliderPoints, GetCenterOfMass(), Grounded);
            return;
        }
    }
    for (size_t i = 0; i < _colliderPoints.size(); ++i) _colliderPoints[i].ContourPoint = restPoints_[i];
    ResetColliderNormals();
    FollowContour();
    WritePolygon();
    _drawCharacter->DrawContourShape(_colliderPoints, GetCenterOfMass(), Grounded);
    contourUp_ = {0, 1, 0};
}

void Character2DPhysics::SetJumpingOffset() {
    if (_colliderPoints.empty()) return;
    const int right = ring_.BottomRight();
    const Vec2 origin = WorldOrigin();
    const RayHit l = Cast(origin + _colliderPoints[0].ContourPoint + kUp * kJumpProbeHalf, kDown,
                          2 * kJumpProbeHalf, platformMask_);
    const RayHit r = Cast(origin + _colliderPoints[static_cast<size_t>(right)].ContourPoint + kUp * kJumpProbeHalf,
                          kDown, 2 * kJumpProbeHalf, platformMask_);
    if (l && !r) _jumpOffsetIndex = 0;
    else if (r && !l) _jumpOffsetIndex = right;
    else if (l && r) _jumpOffsetIndex = l.point.y > r.point.y ? 0 : right;
}

// ---- probes ----

RayHit Character2DPhysics::CheckVertical(Vec3 vector, ShapeType shape, bool debug) {
    return CheckVertical(vector, CollisionLayer, shape, debug);
}

RayHit Character2DPhysics::CheckVertical(Vec3 vector, uint32_t layerMask, ShapeType shape, bool /*debug*/) {
    return CheckVertical(vector, layerMask, shape, nullptr);
}

RayHit Character2DPhysics::CheckVertical(Vec3 vector, uint32_t layerMask, ShapeType shape,
                                         bool (*accept)(const RayHit&)) {
    const int n = ring_.N, a = ring_.A(), count = ring_.Count();
    if (_colliderPoints.empty() || n == 0) return {};
    const float s = Sign(vector.y);
    const Vec2 dir{0, s};
    if (shape == ShapeType::Original) RestShape();
    const Vec2 origin = WorldOrigin();
    const int first = s <= 0 ? count - 1 : a + 1;
    const int step = s <= 0 ? -1 : 1;
    for (int k = 0; k < n; ++k) {
        const size_t i = static_cast<size_t>(first + k * step);
        const Vec2 local = shape == ShapeType::Original ? restPoints_[i] : _colliderPoints[i].ContourPoint;
        const RayHit hit = Cast(origin + local - dir * SkinWidth, dir, std::fabs(vector.y) + SkinWidth, layerMask);
        if (hit && (!accept || accept(hit))) return hit;
    }
    return {};
}

RayHit Character2DPhysics::CheckHorizontal(Vec3 vector, bool debug) { return CheckHorizontal(vector, CollisionLayer, debug); }

RayHit Character2DPhysics::CheckHorizontal(Vec3 vector, uint32_t layerMask, bool /*debug*/) {
    return CheckHorizontal(vector, layerMask, nullptr);
}

RayHit Character2DPhysics::CheckHorizontal(Vec3 vector, uint32_t layerMask, bool (*accept)(const RayHit&)) {
    const int n = ring_.N, a = ring_.A();
    if (_colliderPoints.empty()) return {};
    const float s = Sign(vector.x);
    const Vec2 dir{s, 0};
    const Vec2 origin = WorldOrigin();
    for (int k = 0; k < n; ++k) {
        const size_t i = static_cast<size_t>(s <= 0 ? 1 + k : 3 * a - 1 - k);
        const RayHit hit =
            Cast(origin + _colliderPoints[i].ContourPoint - dir * SkinWidth, dir, std::fabs(vector.x) + SkinWidth, layerMask);
        if (hit && (!accept || accept(hit))) return hit;
    }
    return {};
}

RayHit Character2DPhysics::FindColliderVertical(const Collider* collider, bool checkSides, bool /*debug*/) {
    return FindVertical(collider, Sign(Velocity.y), std::fabs(Velocity.y) * DeltaTime() + SkinWidth, checkSides);
}

RayHit Character2DPhysics::FindColliderVertical(const Collider* collider, float yDirection, float rayLength,
                                                bool debug) {
    // The explicit form hands its last flag on as the side-ray request.
    return FindVertical(collider, yDirection, rayLength, debug);
}

RayHit Character2DPhysics::FindVertical(const Collider* collider, float y, float length, bool sides) {
    if (!collider || _colliderPoints.empty()) return {};
    const int n = ring_.N, a = ring_.A(), count = ring_.Count();
    Physics& physics = GetEngine().GetPhysics();
    const Vec2 origin = WorldOrigin();
    const Vec2 dir{0, y};
    RayHit result;
    // From one unit inside the blob; every collider along the ray counts and
    // the last match over all rays wins.
    auto castFrom = [&](int i) {
        const CharacterColliderPoint& p = _colliderPoints[static_cast<size_t>(i)];
        physics.RaycastAll(origin + p.ContourPoint - Xy(p.Normal), dir, length, allHits_);
        for (const RayHit& hit : allHits_)
            if (hit.collider == collider) result = hit;
    };
    const int first = y <= 0 ? count - 1 : a + 1;
    const int step = y <= 0 ? -1 : 1;
    for (int k = 0; k < n; ++k) castFrom(first + k * step);
    if (sides) {
        const Vec2 v = Xy(Velocity).Normalized();
        const Vec2 lead = Xy(_colliderPoints[static_cast<size_t>(first)].Normal);
        if (Vec2::Angle(v, lead) >= kSideRayAngle) {
            const bool fromLeft = SideRaysFromLeft(v, lead, y <= 0);
            for (int k = 0; k < n; ++k) castFrom(fromLeft ? 1 + k : 3 * a - 1 - k);
        }
    }
    return result;
}

RayHit Character2DPhysics::FindColliderHorizontal(const Collider* collider, bool debug) {
    return FindColliderHorizontal(collider, Sign(Velocity.x), std::fabs(Velocity.x) * DeltaTime() + SkinWidth, debug);
}

RayHit Character2DPhysics::FindColliderHorizontal(const Collider* collider, float xDirection, float rayLength,
                                                  bool /*debug*/) {
    if (!collider || _colliderPoints.empty()) return {};
    const int n = ring_.N, a = ring_.A();
    const float x = xDirection;
    Physics& physics = GetEngine().GetPhysics();
    // Along the ground under the leading corner.
    const Vec2 groundNormal = Xy(_colliderPoints[static_cast<size_t>(x < 0 ? 0 : 3 * a)].Normal);
    const Vec2 dir = UtilityFunctions::RotateVector(x * 90.0f, groundNormal).Normalized();
    const Vec2 origin = WorldOrigin();
    for (int k = 0; k < n; ++k) {
        const size_t i = static_cast<size_t>(x < 1 ? 1 + k : 3 * a - 1 - k);
        physics.RaycastAll(origin + _colliderPoints[i].ContourPoint - Vec2{x, 0} * SkinWidth, dir, rayLength, allHits_);
        for (const RayHit& hit : allHits_)
            if (hit.collider == collider) return hit;
    }
    return {};
}

Vec3 Character2DPhysics::GetCenterOfMass() const {
    const int n = ring_.N, a = ring_.A(), count = ring_.Count();
    if (_colliderPoints.empty() || n == 0) return {};
    Vec2 sum;
    for (int m = a + 1; m < 2 * a; ++m) sum += _colliderPoints[static_cast<size_t>(m)].ContourPoint;
    for (int b = 3 * a + 1; b < count; ++b) sum += _colliderPoints[static_cast<size_t>(b)].ContourPoint;
    return Flat(sum / static_cast<float>(2 * n));
}

Vec3 Character2DPhysics::GetDisplacement(Vec3 velocity) const {
    const float dt = DeltaTime();
    if (!Grounded && ApplyGravity) velocity += Gravity * dt;
    return velocity * dt;
}

Vec3 Character2DPhysics::GetVelocity(Vec3 displacement) const {
    const float dt = DeltaTime();
    if (dt <= 0) return {};
    if (Grounded || !ApplyGravity) return displacement / dt;
    return displacement / dt - Gravity * dt;
}

void Character2DPhysics::EnterCollision(Collider* collider, bool onTriggerEnter, const RayHit& hit) {
    CollisionEvent.Raise(collider, onTriggerEnter, hit);
}

// ---- registration ----

namespace {

const bool kCharacter2DPhysicsRegistration = [] {
    ComponentType<Character2DPhysics>("Character2DPhysics")
        .Field("Gravity", &Character2DPhysics::Gravity)
        .Field("SkinWidth", &Character2DPhysics::SkinWidth)
        .Field("RotateAngleDifference", &Character2DPhysics::RotateAngleDifference)
        .Field("MaxSlopeAngle", &Character2DPhysics::MaxSlopeAngle)
        .Field("ApplyGravity", &Character2DPhysics::ApplyGravity)
        .Field("BreakNoAnchorPoint", &Character2DPhysics::BreakNoAnchorPoint)
        .Field("Velocity", &Character2DPhysics::Velocity)
        .LayerMaskField("CollisionLayer", &Character2DPhysics::CollisionLayer);
    return true;
}();

}  // namespace

}  // namespace sq
