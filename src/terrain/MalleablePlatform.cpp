/*
 * Turns the player's contacts with a soft platform into impressions and springs the surface back
 * afterwards. Trigger calls lead to Impression(Collider&), which finds the touched side and grid
 * point, shifts the player's offset and lets the edge walk call ImpressVerts for the points in
 * reach. It then requests the IMPRESS state, whose step, ImpressUpdate, holds or springs each edge
 * point, refreshes the meshes and ends in SLEEP once motion has died down. The DEFORM state has
 * priority: while it is current, contacts press nothing. Points are kept in world space and mesh
 * vertices in local space, so code that moves points must convert between the two.
 */
#include "terrain/MalleablePlatform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Spring.h"
#include "core/UtilityFunctions.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "terrain/PlatformContactVolume.h"
#include "terrain/SoftGridChecks.h"
#include "terrain/SoftPlatformFields.h"
#include "terrain/TerrainMath.h"
#include "terrain/TerrainPlayer.h"
#include "terrain/UpdateParticlePostionHelper.h"

namespace sq {

namespace {

// Neighbour probes: a point is anchored when another platform lies within
// this many units beyond it; corners are probed from this far inside.
constexpr float kAnchorRayLength = 3;
constexpr float kCornerInset = 3;
// Starting 3 units inside, a ray of 6 ends 3 units beyond the edge, the same reach as
// kAnchorRayLength.
constexpr float kCornerRayLength = 6;
// The drawn blob keeps clear of a side wall by this much beyond the impression.
constexpr float kSideImpressClearance = 6;
// Dent bursts following one platform's points at once, usually (each lives half a second).
constexpr size_t kBurstsFollowingRoom = 4;

const EnumNames& DeformationStateNames() {
    static const EnumNames names = {{"DEFORM", 0}, {"IMPRESS", 1}, {"SLEEP", 2}, {"FEEDBACK", 3}, {"REFORM", 4}};
    return names;
}

// Matches by registered name, so the component's type need not be known here. Components already
// marked destroyed do not count.
bool HasComponentNamed(const Object& object, std::string_view name) {
    const ComponentRegistry& registry = ComponentRegistry::Get();
    for (const auto& c : object.Components())
        if (!c->IsDestroyed() && registry.NameOf(*c) == name) return true;
    return false;
}

// Uses the child at childIndex if it has a MeshRenderer and otherwise creates a new child with
// one. On a platform with no children, the calls for index 0 and index 1 therefore each create
// their own.
MeshRenderer* FillRendererOfChild(Object& owner, int childIndex, const char* name) {
    const auto& children = owner.Children();
    if (static_cast<int>(children.size()) > childIndex)
        if (auto* r = children[static_cast<size_t>(childIndex)]->GetComponent<MeshRenderer>()) return r;
    // A platform placed without its fill children (a test, a bare level
    // object) gets them here, so the hollow is never left open.
    Object* child = owner.GetScene().CreateObject(name, &owner);
    return child->AddComponent<MeshRenderer>();
}

}  // namespace

// ---------------------------------------------------------------- engine calls

void MalleablePlatform::OnCreate() {
    Platform::OnCreate();
    // Counterpart of the SleepCalls in OnPhysicsStep: entering a state turns the physics step back
    // on. Without it a sleeping platform would change state but never run that state's update.
    _stateMachine.onEnter = [this] { WakeCalls(kPhysicsStepCall); };
    _rayArray = {};
    _impressionInfo = CollisionSideInfo(IndexPoint2D(0, 0), Vec3{}, COLLISIONSIDE::UNKNOWN);
    CreatePlatform();
    RegisterImpressStates();
    _innerVMeshRenderer = FillRendererOfChild(GetObject(), 0, "VerticalFill");
    _innerHMeshRenderer = FillRendererOfChild(GetObject(), 1, "HorizontalFill");
    // The anchor probes on the first frame filter by this mask, which is 0 until this line runs.
    _platformlayerMask = Layers::Mask({"Platform"});
    // The bursts of dents follow the points they came from.
    OnUpdatePlatformEvent.Reserve(kBurstsFollowingRoom);
    _playerlayerMask = Layers::Mask({"Player"});
    // Stored once so that a contact does not have to build a new std::function in every physics
    // step.
    _impressVerts = [this](int v, Vec3 d, Vec3 m, COLLISIONSIDE s) { ImpressVerts(v, d, m, s); };
    PlatformContactVolume::AttachTo(*this);
    // From here on OnTransformChanged shifts the points; earlier transform changes are ignored
    // because the points may not be in place yet.
    _created = true;
}

void MalleablePlatform::OnFirstFrame() {
    Platform::OnFirstFrame();
    SetAnchors();
    CreateMesh();
}

void MalleablePlatform::OnPhysicsStep() {
    _stateMachine.Update();
    // In a state with no step (asleep) there is nothing to do until a dent,
    // a beam or a pulse changes the state, which wakes it.
    if (!_stateMachine.Updates()) SleepCalls(kPhysicsStepCall);
}

void MalleablePlatform::OnTransformChanged() {
    // The points live in world space: a platform carried along (a moving
    // platform's path) takes them with it, dents, impressions and all.
    if (!_created) return;
    // Only the change of position is applied, not one of scale. If the object goes from x = 10 to
    // x = 12, all three positions of a point gain 2, so its distance from its target, and with it
    // the spring's motion, is unaffected. _pointsOrigin must advance by the same delta, or the
    // next change would add this one again.
    const Vec3 delta = GetTransform().Position() - _pointsOrigin;
    if (delta.x == 0 && delta.y == 0 && delta.z == 0) return;
    for (DeformPoint& p : _deformPoints) {
        p.OriginalPosition() += delta;
        p.AnimationPosition() += delta;
        p.StaticPosition() += delta;
    }
    _pointsOrigin += delta;
}

void MalleablePlatform::OnTriggerEnter(Collider& other) { PlayerContactEnter(other); }
void MalleablePlatform::OnTriggerStay(Collider& other) { PlayerContactStay(other); }
void MalleablePlatform::OnTriggerLeave(Collider& other) { PlayerContactLeave(other); }

void MalleablePlatform::PlayerContactEnter(Collider& other) {
    if (!TerrainPlayer::IsPlayer(GetScene(), other)) return;
    ++_playerContacts;
    Impression(other);
}

void MalleablePlatform::PlayerContactStay(Collider& other) {
    if (!TerrainPlayer::IsPlayer(GetScene(), other)) return;
    Impression(other);
}

void MalleablePlatform::PlayerContactLeave(Collider& other) {
    if (!TerrainPlayer::IsPlayer(GetScene(), other)) return;
    // The blob may touch through two volumes at once (its own and the
    // platform's); it has left when the last one ends.
    if (_playerContacts > 0) --_playerContacts;
    if (_playerContacts > 0) return;
    TerrainPlayer::SetAdditionalOffset(GetScene(), {});
    // A running DEFORM is left to finish. From any other state, SLEEP included, IMPRESS is
    // requested so that ImpressUpdate can spring the released points back.
    if (CurrentState() != DeformationState::DEFORM) _stateMachine.ChangeState(DeformationState::IMPRESS);
}

void MalleablePlatform::DumpState(StateDump& root) const {
    StateDump d = root.Append("platforms");
    d.Set("name", GetObject().Name());
    d.Set("kind", ComponentRegistry::Get().NameOf(*this));
    d.Set("state", EnumName(DeformationStateNames(), static_cast<int>(CurrentState())));
    d.Set("dentedSide", EnumName(CollisionSideNames(), static_cast<int>(_currentDeformedSide)));
    const Transform& t = GetTransform();
    // The outline is stored in local space, so each point goes through the transform to be dumped
    // in world units.
    for (Vec2 p : _colliderPositions) d.Push("outline", t.TransformPoint(Vec3(p)).xy());
}

void MalleablePlatform::RegisterImpressStates() {
    // Impression states only; DeformablePlatform adds DEFORM. A plain
    // malleable platform therefore stays in the machine's initial DEFORM and
    // ignores the blob.
    _stateMachine.AddState(
        DeformationState::IMPRESS, [this] { ImpressionStart(); }, [this] { ImpressUpdate(); }, nullptr);
    // SLEEP has no update function, which is what makes OnPhysicsStep switch its own call off.
    _stateMachine.AddState(DeformationState::SLEEP, [this] { OnSleepStart(); }, nullptr, nullptr);
}

void MalleablePlatform::OnSleepStart() {
    // The meshes have no stored bounds to refresh; the renderer measures them when drawing.
}

void MalleablePlatform::ImpressionStart() {}

// Nothing is cached here: both values are worked out from the designer fields on each call, so a
// changed field counts from the next spring step.
float MalleablePlatform::Omega() const { return Spring::Parameters(Frequency, PercentageDecay, TimeDecay).omega; }
float MalleablePlatform::Zeta() const { return Spring::Parameters(Frequency, PercentageDecay, TimeDecay).zeta; }

// _rayArray has room for one hit, so callers learn of one surface at most. The count is checked
// first because the array may still hold the hit of an earlier ray; a miss returns an empty
// RayHit, which tests as false.
RayHit MalleablePlatform::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
    // Trigger volumes (the blob's, a beam's) are not surfaces.
    QueryFilter filter;
    filter.layerMask = mask;
    filter.hitTriggers = false;
    const int count = GetEngine().GetPhysics().Raycast(origin, direction, distance, _rayArray, filter);
    return count > 0 ? _rayArray[0] : RayHit{};
}

// ---------------------------------------------------------------- anchors

void MalleablePlatform::SetAnchors() {
    // The platform's own outline must not answer its probes.
    if (_polygonCollider) _polygonCollider->SetEnabled(false);
    // Both loops leave out the corners, which SetCornerAnchorPoints decides with two probes each.
    // Every other edge point is probed straight outward from its target position.
    const int nc = _columnCount, nr = _rowCount;
    for (int i = 1; i <= nc - 1; ++i) {
        if (DeformPoint* p = GetDeformPoint({i, 0})) p->IsAnchorPoint = CheckDeformPointIsAnchor(*p, {0, -1});
        if (DeformPoint* p = GetDeformPoint({i, nr})) p->IsAnchorPoint = CheckDeformPointIsAnchor(*p, {0, 1});
    }
    for (int i = 1; i <= nr - 1; ++i) {
        if (DeformPoint* p = GetDeformPoint({0, i})) p->IsAnchorPoint = CheckDeformPointIsAnchor(*p, {-1, 0});
        if (DeformPoint* p = GetDeformPoint({nc, i})) p->IsAnchorPoint = CheckDeformPointIsAnchor(*p, {1, 0});
    }
    SetCornerAnchorPoints();
    if (_polygonCollider) _polygonCollider->SetEnabled(true);
}

// A hit on an object with a LevelFiller component does not anchor the point. Only the one hit
// returned by Raycast is examined.
bool MalleablePlatform::CheckDeformPointIsAnchor(const DeformPoint& point, Vec2 direction) {
    const RayHit hit = Raycast(point.StaticPosition().xy(), direction, kAnchorRayLength, _platformlayerMask);
    return hit && !HasComponentNamed(hit.collider->GetObject(), "LevelFiller");
}

// Relies on the pivot being the bottom-left corner and the scale being the size. For a platform at
// (100, 50) measuring 48 by 24, the bottom-left probes start at (103, 53) and the top-right ones
// at (145, 71).
void MalleablePlatform::SetCornerAnchorPoints() {
    const Vec3 p = GetTransform().Position();
    const Vec3 scale = GetTransform().LossyScale();
    const float w = scale.x, h = scale.y, in = kCornerInset;
    // A corner is free only if both rays miss and it is not forced. A hit on either ray, or the
    // Force flag, makes it attached.
    auto isFree = [&](Vec2 origin, Vec2 first, bool forced, Vec2 second) {
        if (Raycast(origin, first, kCornerRayLength, _platformlayerMask)) return false;
        if (forced) return false;
        return !Raycast(origin, second, kCornerRayLength, _platformlayerMask);
    };
    const Vec2 base = p.xy();
    _bottomLeftCorner = isFree(base + Vec2{in, in}, {-1, 0}, ForceBottomLeftCorner, {0, -1});
    _topLeftCorner = isFree(base + Vec2{in, h - in}, {-1, 0}, ForceTopLeftCorner, {0, 1});
    _bottomRightCorner = isFree(base + Vec2{w - in, in}, {1, 0}, ForceBottomRightCorner, {0, -1});
    _topRightCorner = isFree(base + Vec2{w - in, h - in}, {1, 0}, ForceTopRightCorner, {0, 1});
    const int nc = _columnCount, nr = _rowCount;
    // The corner members mean "free" while IsAnchorPoint means "attached", hence the negation. A
    // corner with its Force flag set always ends up anchored.
    if (DeformPoint* c = GetDeformPoint({0, 0})) c->IsAnchorPoint = !_bottomLeftCorner;
    if (DeformPoint* c = GetDeformPoint({nc, 0})) c->IsAnchorPoint = !_bottomRightCorner;
    if (DeformPoint* c = GetDeformPoint({0, nr})) c->IsAnchorPoint = !_topLeftCorner;
    if (DeformPoint* c = GetDeformPoint({nc, nr})) c->IsAnchorPoint = !_topRightCorner;
}

// ---------------------------------------------------------------- impressions

void MalleablePlatform::Impression(Collider& /*other*/) {
    // In DEFORM the dent owns the points, so contacts are dropped here. This is also where a
    // platform that never leaves its initial DEFORM stops.
    if (CurrentState() == DeformationState::DEFORM || !TerrainPlayer::Present(GetScene()) || !_polygonCollider) return;
    // The blob may touch through two volumes; one impression per physics step.
    const double step = GetTime().fixedTime;
    // Exact comparison of doubles works because both contacts of one step read the same fixedTime.
    // The member starts at -1, so a contact at time 0 is not mistaken for a repeat.
    if (step == _lastContactStep) return;
    _lastContactStep = step;

    const Vec3 midPoint = TerrainPlayer::CenterOfMass(GetScene());
    Vec3 hitPos = TerrainPlayer::AnchorPosition(GetScene());
    // The player's touching side is turned into the platform's: a player landing with its bottom
    // presses the platform's TOP.
    const COLLISIONSIDE side =
        UtilityFunctions::GetOppositeCollisionSide(TerrainPlayer::GetCollisionSide(GetScene(), *_polygonCollider, *this, hitPos));
    _impressionInfo = FindCollisionSide(side, midPoint, hitPos);
    if (_impressionInfo.Side == COLLISIONSIDE::UNKNOWN || CurrentState() == DeformationState::DEFORM) return;
    // No ray of the side search met the blob: no contact, nothing to press.
    if (_impressionInfo.PlatformColliderPoint == IndexPoint2D(-1, -1)) return;
    // Index1D gives -1 for coordinates in the hollow, so the lower bound matters as much as the
    // upper one.
    const int i = Index1D(_impressionInfo.PlatformColliderPoint);
    if (i < 0 || i >= static_cast<int>(_deformPoints.size())) {
        Log::Error("<color=red>INDEX OUT OF BOUNDS - IMPRESSION</color>");
        return;
    }
    const Vec2 size = TerrainPlayer::ShapeSize(GetScene());
    const DeformPoint& p = _deformPoints[static_cast<size_t>(i)];
    const float dist = Vec3::Distance(_impressionInfo.WorldPoint, p.StaticPosition());
    const COLLISIONSIDE s = _impressionInfo.Side;
    if (s == COLLISIONSIDE::TOP || s == COLLISIONSIDE::BOTTOM) {
        const float radius = size.x / 2 + ImpressRadius;
        // The depth falls linearly from ImpressForce at the point to 0 at the radius. With a
        // player 20 wide and the default fields, radius is 20 / 2 + 20 = 30, and a contact 15
        // units from the point gives m = 5.
        const float m = std::fabs(UtilityFunctions::Map(dist, 0, radius, ImpressForce, 0));
        // A grounded player touching the underside neither gets an offset nor presses the surface,
        // but the state change below still happens.
        if (!(s == COLLISIONSIDE::BOTTOM && TerrainPlayer::Grounded(GetScene()))) {
            // The current offset is read first and only y replaced, so an x set by contact with a
            // side survives. On TOP the player is lowered by m, sinking with the surface.
            Vec3 offset = TerrainPlayer::AdditionalOffset(GetScene());
            offset.y = s == COLLISIONSIDE::TOP ? -m : m;
            TerrainPlayer::SetAdditionalOffset(GetScene(), offset);
            DeformImpressSide(s, _impressionInfo.WorldPoint, _impressionInfo.PlatformColliderPoint, radius,
                              DeformationState::IMPRESS, _impressVerts);
        }
    } else {
        const float radius = size.y / 2 + ImpressRadius;
        const float m = std::fabs(UtilityFunctions::Map(dist, 0, radius, ImpressForce, 0));
        Vec3 offset = TerrainPlayer::AdditionalOffset(GetScene());
        // Only x is replaced here, leaving y as it was. With m = 5 the result is 11 for LEFT and
        // -11 for RIGHT.
        offset.x = s == COLLISIONSIDE::LEFT ? m + kSideImpressClearance : -(m + kSideImpressClearance);
        TerrainPlayer::SetAdditionalOffset(GetScene(), offset);
        DeformImpressSide(s, _impressionInfo.WorldPoint, _impressionInfo.PlatformColliderPoint, radius,
                          DeformationState::IMPRESS, _impressVerts);
    }
    // Requested on every contact step, so a platform that fell asleep under a resting player is
    // set going again.
    _stateMachine.ChangeState(DeformationState::IMPRESS);
}

// Called by the edge walk for each point it reaches. The push fades with the distance between the
// point's target and midPoint: with radius 30 and ImpressForce 10, a point 6 units away is pushed
// by 8. The width or height is chosen from _impressionInfo, not from the side argument, so
// Impression must fill that member before starting the walk; the radius then matches the one it
// used.
void MalleablePlatform::ImpressVerts(int vert, Vec3 forceDirection, Vec3 midPoint, COLLISIONSIDE /*side*/) {
    if (vert < 0 || vert >= static_cast<int>(_deformPoints.size())) return;
    DeformPoint& p = _deformPoints[static_cast<size_t>(vert)];
    const Vec2 size = TerrainPlayer::ShapeSize(GetScene());
    const bool sideways = _impressionInfo.Side == COLLISIONSIDE::LEFT || _impressionInfo.Side == COLLISIONSIDE::RIGHT;
    const float r = ImpressRadius + (sideways ? size.y : size.x) / 2;
    const float m = UtilityFunctions::Map(Vec3::Distance(p.StaticPosition(), midPoint), 0, r, ImpressForce, 0);
    p.InstantDeform(forceDirection * m, _deformPoints, midPoint, r, 0);
}

void MalleablePlatform::DeformParticles(COLLISIONSIDE objSide, Vec3 pos, DeformPoint* dP) {
    if (DashIntoImpactParticles.empty()) return;
    Object* effect = GetEngine().InstantiateFromPool(DashIntoImpactParticles, pos);
    if (!effect) return;
    // The burst flies away from the platform, toward the side the blob came from.
    float angle = 0;
    // BOTTOM, the side of a player dashing down, falls to the default and keeps angle 0.
    switch (objSide) {
        case COLLISIONSIDE::LEFT: angle = -90; break;
        case COLLISIONSIDE::RIGHT: angle = 90; break;
        case COLLISIONSIDE::TOP: angle = 180; break;
        default: break;
    }
    effect->GetTransform().SetRotation(angle);
    // A pooled effect may still carry the follower from earlier use, so one is added only if
    // missing. Attach runs every time, because the effect must now follow this platform and point.
    auto* follow = effect->GetComponent<UpdateParticlePostionHelper>();
    if (!follow) follow = effect->AddComponent<UpdateParticlePostionHelper>();
    follow->Attach(*this, dP);
}

// ---------------------------------------------------------------- impression step

void MalleablePlatform::ImpressUpdate() {
    // Each edge is walked with its inward direction. The corners belong to two edges and are
    // visited by both walks: on a grid of 8 columns and 4 rows that makes 9 + 5 + 5 + 9 = 28
    // visits for 24 edge points.
    const int nc = _columnCount, nr = _rowCount;
    float maxVel = 0;
    for (int col = 0; col <= nc; ++col) Impression(col, nr, {0, -1, 0}, maxVel);
    for (int row = 0; row <= nr; ++row) Impression(0, row, {1, 0, 0}, maxVel);
    for (int row = 0; row <= nr; ++row) Impression(nc, row, {-1, 0, 0}, maxVel);
    for (int col = 0; col <= nc; ++col) Impression(col, 0, {0, 1, 0}, maxVel);
    // The vertices are pushed before the event is raised, so listeners run when the meshes already
    // show this step's positions.
    PushVertices();
    OnUpdatePlatformEvent.Raise();
    // maxVel is the highest speed among the points sprung in this step. Held and resting points
    // add nothing, so a surface that is only being held also goes to SLEEP, until the next contact
    // step requests IMPRESS again.
    if (maxVel < kSleepVelocity) _stateMachine.ChangeState(DeformationState::SLEEP);
}

// Changes the drawn side only: targets and collider outline stay as they are. Clearing the
// velocity as well keeps a later spring step from starting with leftover motion.
void MalleablePlatform::SettlePoints() {
    const Transform& t = GetTransform();
    for (DeformPoint& p : _deformPoints) {
        p.Impressed = false;
        p.AnimationPosition() = p.StaticPosition();
        p.SpringVelocity() = {};
        const int i = p.CompactIndex();
        // Targets are in world units and vertices in the unit square. On an unrotated platform at
        // x = 100 with width 48, a target at x = 124 becomes 0.5.
        if (i >= 0 && i < static_cast<int>(_vertices.size())) _vertices[static_cast<size_t>(i)] = t.InverseTransformPoint(p.StaticPosition());
    }
    PushVertices();
}

// Handles one edge point for ImpressUpdate; despite the shared name it does not look for contacts.
// A null point is skipped.
void MalleablePlatform::Impression(int col, int row, Vec3 direction, float& maxVel) {
    DeformPoint* p = GetDeformPoint({col, row});
    if (!p) return;
    const Vec3 d = p->StaticPosition() - p->AnimationPosition();
    // Both axes must be within kRestEpsilon: an offset of (0.001, 0.2) still counts as moving. A
    // point at rest is skipped and leaves maxVel alone.
    if (std::fabs(d.x) < kRestEpsilon && std::fabs(d.y) < kRestEpsilon) return;
    if (p->Impressed) {
        // A held point returns before the spring runs, so its speed does not enter maxVel.
        p->Impress(direction, _deformPoints, _vertices, GetTransform(), 0);
        return;
    }
    // Advances by the fixed time step, matching the physics call that drives it. This updates
    // SpringVelocity, so maxVel has to be taken afterwards.
    p->ImpressSpringSim(Zeta(), Omega(), GetTime().fixedDeltaTime, direction, _vertices, GetTransform(), _deformPoints, 0);
    maxVel = std::max(maxVel, p->SpringVelocity().Length());
}

// ---------------------------------------------------------------- registration

void MalleablePlatform::AddSortingFields(TypeInfo& info) {
    // Both values sit inside Props rather than directly on the component, so they get hand-written
    // setters. The casts require that these fields be added only to MalleablePlatform or types
    // derived from it.
    FieldInfo layer;
    layer.name = "SortingLayer";
    layer.kind = FieldKind::String;
    layer.set = [](Component& c, const FieldValue& v, std::string& error) {
        return detail::AssignField(static_cast<MalleablePlatform&>(c).Props.SortingLayerName, v, error);
    };
    info.fields.push_back(std::move(layer));
    FieldInfo order;
    order.name = "SortingOrder";
    order.kind = FieldKind::Int;
    order.set = [](Component& c, const FieldValue& v, std::string& error) {
        int value = 0;
        // Read into a local first, so a value that cannot be assigned reports failure and leaves
        // the present order in place.
        if (!detail::AssignField(value, v, error)) return false;
        static_cast<MalleablePlatform&>(c).Props.SortingLayerOrder = value;
        return true;
    };
    info.fields.push_back(std::move(order));
}

// Runs during static initialisation; the bool exists only to trigger the lambda.
static const bool kMalleablePlatformRegistration = [] {
    ComponentType<MalleablePlatform> type("MalleablePlatform");
    terrain::SoftPlatformFields(type)
        .EnumField<PlatformType>("Type", &MalleablePlatform::Type, PlatformTypeNames())
        .Field("_gridCellSize", &MalleablePlatform::_gridCellSize, terrain::CellSizeProblem);
    // The looked-up entry is dereferenced at once, so this must come after the ComponentType above
    // and use exactly the same name.
    MalleablePlatform::AddSortingFields(*ComponentRegistry::Get().FindMutable("MalleablePlatform"));
    return true;
}();

}  // namespace sq
