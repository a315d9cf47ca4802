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

using terrain::kBandUnits;
using terrain::kDefaultCellSize;
// Neighbour probes: a point is anchored when another platform lies within
// this many units beyond it; corners are probed from this far inside.
constexpr float kAnchorRayLength = 3;
constexpr float kCornerInset = 3;
constexpr float kCornerRayLength = 6;
// Rays of the side searches (impressions / dash dents), units.
constexpr float kImpressSearchLength = 22;
constexpr float kDashSearchLength = 150;
// A contact search starts this many cells before the blob's projected position.
constexpr int kSearchLead = 5;
// Below this difference in both axes a point counts as at rest.
constexpr float kRestEpsilon = 0.005f;
constexpr float kSleepVelocity = 0.01f;
// The drawn blob keeps clear of a side wall by this much beyond the impression.
constexpr float kSideImpressClearance = 6;
// Rounded look of a free corner: radius of the rounding in world units.
constexpr float kCornerRoundRadius = 18;

const EnumNames& DeformationStateNames() {
    static const EnumNames names = {{"DEFORM", 0}, {"IMPRESS", 1}, {"SLEEP", 2}, {"FEEDBACK", 3}, {"REFORM", 4}};
    return names;
}

bool HasComponentNamed(const Object& object, std::string_view name) {
    const ComponentRegistry& registry = ComponentRegistry::Get();
    for (const auto& c : object.Components())
        if (!c->IsDestroyed() && registry.NameOf(*c) == name) return true;
    return false;
}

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
    _rayArray = {};
    _impressionInfo = CollisionSideInfo(IndexPoint2D(0, 0), Vec3{}, COLLISIONSIDE::UNKNOWN);
    CreatePlatform();
    RegisterImpressStates();
    _innerVMeshRenderer = FillRendererOfChild(GetObject(), 0, "VerticalFill");
    _innerHMeshRenderer = FillRendererOfChild(GetObject(), 1, "HorizontalFill");
    _platformlayerMask = Layers::Mask({"Platform"});
    _playerlayerMask = Layers::Mask({"Player"});
    _impressVerts = [this](int v, Vec3 d, Vec3 m, COLLISIONSIDE s) { ImpressVerts(v, d, m, s); };
    PlatformContactVolume::AttachTo(*this);
    _created = true;
}

void MalleablePlatform::OnFirstFrame() {
    Platform::OnFirstFrame();
    SetAnchors();
    CreateMesh();
}

void MalleablePlatform::OnPhysicsStep() { _stateMachine.Update(); }

void MalleablePlatform::OnTransformChanged() {
    // The points live in world space: a platform carried along (a moving
    // platform's path) takes them with it, dents, impressions and all.
    if (!_created) return;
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
    if (CurrentState() != DeformationState::DEFORM) _stateMachine.ChangeState(DeformationState::IMPRESS);
}

void MalleablePlatform::DumpState(StateDump& root) const {
    StateDump d = root.Append("platforms");
    d.Set("name", GetObject().Name());
    d.Set("kind", ComponentRegistry::Get().NameOf(*this));
    d.Set("state", EnumName(DeformationStateNames(), static_cast<int>(CurrentState())));
    d.Set("dentedSide", EnumName(CollisionSideNames(), static_cast<int>(_currentDeformedSide)));
    const Transform& t = GetTransform();
    for (Vec2 p : _colliderPositions) d.Push("outline", t.TransformPoint(Vec3(p)).xy());
}

void MalleablePlatform::RegisterImpressStates() {
    // Impression states only; DeformablePlatform adds DEFORM. A plain
    // malleable platform therefore stays in the machine's initial DEFORM and
    // ignores the blob.
    _stateMachine.AddState(
        DeformationState::IMPRESS, [this] { ImpressionStart(); }, [this] { ImpressUpdate(); }, nullptr);
    _stateMachine.AddState(DeformationState::SLEEP, [this] { OnSleepStart(); }, nullptr, nullptr);
}

void MalleablePlatform::OnSleepStart() {
    // The meshes have no stored bounds to refresh; the renderer measures them when drawing.
}

void MalleablePlatform::ImpressionStart() {}

float MalleablePlatform::Omega() const { return Spring::Parameters(Frequency, PercentageDecay, TimeDecay).omega; }
float MalleablePlatform::Zeta() const { return Spring::Parameters(Frequency, PercentageDecay, TimeDecay).zeta; }

RayHit MalleablePlatform::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
    // Trigger volumes (the blob's, a beam's) are not surfaces.
    QueryFilter filter;
    filter.layerMask = mask;
    filter.hitTriggers = false;
    const int count = GetEngine().GetPhysics().Raycast(origin, direction, distance, _rayArray, filter);
    return count > 0 ? _rayArray[0] : RayHit{};
}

// ---------------------------------------------------------------- queries

int MalleablePlatform::Index1D(IndexPoint2D i) const {
    if (!ValidIndexPoint(i)) return -1;
    return IndexPoint2D::Get1DIndexII(i, _columnCount, _rowCount, GridCellSize());
}

IndexPoint2D MalleablePlatform::GetDeformPointIndex(Vec3 position) const {
    const Vec3 local = GetTransform().InverseTransformPoint(position);
    return {terrain::RoundHalfEven(local.x / _cellWidth), terrain::RoundHalfEven(local.y / _cellHeight)};
}

DeformPoint* MalleablePlatform::GetDeformPoint(IndexPoint2D index) {
    const int i = Index1D(index);
    return i >= 0 && i < static_cast<int>(_deformPoints.size()) ? &_deformPoints[static_cast<size_t>(i)] : nullptr;
}

const DeformPoint* MalleablePlatform::GetDeformPoint(IndexPoint2D index) const {
    return const_cast<MalleablePlatform*>(this)->GetDeformPoint(index);
}

bool MalleablePlatform::ValidIndexPoint(IndexPoint2D i) const {
    return 0 <= i.x && i.x <= _columnCount && 0 <= i.y && i.y <= _rowCount;
}

bool MalleablePlatform::ValidIndexPointII(IndexPoint2D i) const {
    const int k = Index1D(i);
    return k >= 0 && k < static_cast<int>(_deformPoints.size());
}

bool MalleablePlatform::IsCornerPoint(IndexPoint2D i) const {
    return (i.x == 0 || i.x == _columnCount) && (i.y == 0 || i.y == _rowCount);
}

void MalleablePlatform::WorldOutline(std::vector<Vec2>& out) const {
    out.clear();
    const Transform& t = GetTransform();
    for (Vec2 p : _colliderPositions) out.push_back(t.TransformPoint(Vec3(p)).xy());
}

// ---------------------------------------------------------------- construction

void MalleablePlatform::ValidateGrid() {
    const std::string kind(ComponentRegistry::Get().NameOf(*this).empty() ? "MalleablePlatform"
                                                                          : ComponentRegistry::Get().NameOf(*this));
    auto report = [&](const std::string& reason) {
        const std::string level = GetScene().Name().empty() ? std::string() : GetScene().Name() + ".tmj: ";
        Log::Error(level + "object \"" + GetObject().Name() + "\": " + kind + ": " + reason);
    };
    if (std::string problem = terrain::CellSizeProblem(_gridCellSize); !problem.empty()) {
        report(problem + "; using " + std::to_string(kDefaultCellSize));
        _gridCellSize = static_cast<float>(kDefaultCellSize);
    }
    if (PlacementProblem problem = terrain::GridSizeProblem(GetTransform().LossyScale(), _gridCellSize);
        !problem.reason.empty())
        report(problem.reason + "; the grid gets one cell across");
}

void MalleablePlatform::CreatePlatform() {
    ValidateGrid();
    const Vec3 scale = GetTransform().LossyScale();
    const float cs = _gridCellSize;
    _rowCount = std::max(1, terrain::RoundHalfEven(scale.y / cs));
    _columnCount = std::max(1, terrain::RoundHalfEven(scale.x / cs));
    _cellWidth = 1.0f / static_cast<float>(_columnCount);
    _cellHeight = 1.0f / static_cast<float>(_rowCount);
    _rowsInCell = terrain::RoundHalfEven(static_cast<float>(kBandUnits) / cs);
    _gridDimensions = IndexPoint2D(_columnCount, _rowCount);
    CreateDeformPoints();
    CreateCollider();
}

void MalleablePlatform::CreateDeformPoints() {
    _deformPoints.clear();
    const Transform& t = GetTransform();
    _pointsOrigin = t.Position();
    const int R = _rowsInCell, nc = _columnCount, nr = _rowCount;
    for (int y = 0; y <= nr; ++y)
        for (int x = 0; x <= nc; ++x) {
            if (R < x && x < nc - R && R < y && y < nr - R) continue;
            const Vec3 world = t.TransformPoint({static_cast<float>(x) * _cellWidth, static_cast<float>(y) * _cellHeight, 0});
            _deformPoints.emplace_back(x, y, world, _gridDimensions, GridCellSize());
        }
}

void MalleablePlatform::CreateCollider() {
    _polygonCollider = GetComponent<PolygonCollider>();
    if (!_polygonCollider) _polygonCollider = GetObject().AddComponent<PolygonCollider>();
    const size_t count = static_cast<size_t>(2 * (_columnCount + _rowCount));
    _colliderPositions.assign(count, Vec2{});
    _colliderIndices.assign(count, -1);
    InitializeColliderPoints();
}

void MalleablePlatform::InitializeColliderPoints() {
    const int nc = _columnCount, nr = _rowCount;
    int c = 0;
    for (int y = 0; y <= nr; ++y) SetUpColliderPoints(Index1D(0, y), c++);
    for (int x = 1; x <= nc; ++x) SetUpColliderPoints(Index1D(x, nr), c++);
    for (int y = nr - 1; y >= 0; --y) SetUpColliderPoints(Index1D(nc, y), c++);
    for (int x = nc - 1; x >= 1; --x) SetUpColliderPoints(Index1D(x, 0), c++);
    _polygonCollider->SetPoints(_colliderPositions);
}

void MalleablePlatform::SetUpColliderPoints(int index, int c) {
    if (index < 0 || index >= static_cast<int>(_deformPoints.size())) return;
    if (c < 0 || c >= static_cast<int>(_colliderPositions.size())) return;
    DeformPoint& p = _deformPoints[static_cast<size_t>(index)];
    _colliderIndices[static_cast<size_t>(c)] = index;
    p.IsColliderPoint = true;
    _colliderPositions[static_cast<size_t>(c)] = GetTransform().InverseTransformPoint(p.AnimationPosition()).xy();
}

void MalleablePlatform::UpdateCollider() {
    const Transform& t = GetTransform();
    for (size_t c = 0; c < _colliderIndices.size(); ++c) {
        const int i = _colliderIndices[c];
        if (i >= 0) _colliderPositions[c] = t.InverseTransformPoint(_deformPoints[static_cast<size_t>(i)].AnimationPosition()).xy();
    }
    if (_polygonCollider) _polygonCollider->SetPoints(_colliderPositions);
}

void MalleablePlatform::InstantUpdateCollider() {
    const Transform& t = GetTransform();
    for (size_t c = 0; c < _colliderIndices.size(); ++c) {
        const int i = _colliderIndices[c];
        if (i >= 0) _colliderPositions[c] = t.InverseTransformPoint(_deformPoints[static_cast<size_t>(i)].StaticPosition()).xy();
    }
    if (_polygonCollider) _polygonCollider->SetPoints(_colliderPositions);
}

void MalleablePlatform::SetCornerUVs(int rStart, int rEnd, int cStart, int cEnd) {
    const int R = _rowsInCell;
    auto coordinate = [R](int i, int n) {
        if (i <= 0) return 0.0f;
        if (i < R) return (0.5f / static_cast<float>(R)) * static_cast<float>(i);
        if (i <= n - R) return 0.5f;
        return (0.5f / static_cast<float>(R)) * static_cast<float>(i - n + 2 * R);
    };
    for (int r = rStart; r <= rEnd; ++r)
        for (int c = cStart; c <= cEnd; ++c) {
            const int i = Index1D(c, r);
            if (i < 0 || i >= static_cast<int>(_uvs.size())) continue;
            _uvs[static_cast<size_t>(i)] = {coordinate(c, _columnCount), coordinate(r, _rowCount)};
        }
}

void MalleablePlatform::CreateMesh() {
    _meshRenderer = GetComponent<MeshRenderer>();
    if (!_meshRenderer) _meshRenderer = GetObject().AddComponent<MeshRenderer>();
    const Transform& t = GetTransform();
    const int R = _rowsInCell, nc = _columnCount, nr = _rowCount;

    _vertices.resize(_deformPoints.size());
    _uvs.assign(_deformPoints.size(), Vec2{0.5f, 0.5f});
    for (size_t i = 0; i < _deformPoints.size(); ++i) _vertices[i] = t.InverseTransformPoint(_deformPoints[i].OriginalPosition());
    if (_bottomLeftCorner) SetCornerUVs(0, R, 0, R);
    if (_bottomRightCorner) SetCornerUVs(0, R, nc - R, nc);
    if (_topLeftCorner) SetCornerUVs(nr - R, nr, 0, R);
    if (_topRightCorner) SetCornerUVs(nr - R, nr, nc - R, nc);

    std::vector<int> band;
    for (int y = 0; y < nr; ++y)
        for (int x = 0; x < nc; ++x) {
            const int a = Index1D(x, y), b = Index1D(x + 1, y), c = Index1D(x, y + 1), d = Index1D(x + 1, y + 1);
            if (a < 0 || b < 0 || c < 0 || d < 0) continue;
            band.insert(band.end(), {a, c, d, a, d, b});
        }

    // Fills of the hollow. A grid too small to have a hollow (every point in
    // the band) has nothing to fill; its inner edge rows and columns would
    // lie outside the grid.
    std::vector<int> vertical, horizontal;
    const int L = R, Rt = nc - R, B = R, T = nr - R;
    _fillsAllowed = nc - R - 1 >= R + 1 && nr - R - 1 >= R + 1;
    auto tri = [this](std::vector<int>& out, IndexPoint2D p, IndexPoint2D q, IndexPoint2D r) {
        const int a = Index1D(p), b = Index1D(q), c = Index1D(r);
        if (a < 0 || b < 0 || c < 0) return;
        out.insert(out.end(), {a, b, c});
    };
    if (_fillsAllowed) {
        for (int x = R + 1; x < nc - R - 1; ++x) {
            tri(vertical, {x, B}, {x, T}, {x + 1, T});
            tri(vertical, {x, B}, {x + 1, T}, {x + 1, B});
        }
        const IndexPoint2D P(R + 1, B), Q(nc - R - 1, B);
        tri(vertical, P, {R + 1, T}, {L, T});
        tri(vertical, Q, {nc - R - 1, T}, {Rt, T});
        for (int m = T; m >= R + 1; --m) {
            tri(vertical, P, {L, m}, {L, m - 1});
            tri(vertical, Q, {Rt, m}, {Rt, m - 1});
        }

        for (int y = R + 1; y < nr - R - 1; ++y) {
            tri(horizontal, {L, y}, {Rt, y + 1}, {Rt, y});
            tri(horizontal, {L, y}, {L, y + 1}, {Rt, y + 1});
        }
        const IndexPoint2D S(L, R + 1), U(L, nr - R - 1);
        tri(horizontal, S, {Rt, R + 1}, {Rt, B});
        tri(horizontal, U, {Rt, nr - R - 1}, {Rt, T});
        for (int h = Rt; h >= R + 1; --h) {
            tri(horizontal, S, {h, B}, {h - 1, B});
            tri(horizontal, U, {h, T}, {h - 1, T});
        }
    }

    BuildVertexColors();
    auto fill = [&](MeshRenderer* r, std::vector<int>& triangles) {
        if (!r) return;
        r->mesh.vertices = _vertices;
        r->mesh.uvs = _uvs;
        r->mesh.colors = _colors;
        r->mesh.triangles = std::move(triangles);
        r->sortingLayer = Props.SortingLayerName;
        r->sortingOrder = Props.SortingLayerOrder;
    };
    fill(_meshRenderer, band);
    fill(_innerVMeshRenderer, vertical);
    fill(_innerHMeshRenderer, horizontal);
    // The fills sit just behind the band so the band's rim draws over their edges.
    if (_innerVMeshRenderer) _innerVMeshRenderer->sortingOrder = Props.SortingLayerOrder - 1;
    if (_innerHMeshRenderer) _innerHMeshRenderer->sortingOrder = Props.SortingLayerOrder - 1;
    ShowFills(_fillsAllowed, _fillsAllowed);
    SetMaterialColor();
}

void MalleablePlatform::BuildVertexColors() {
    // The look without textures: the rim is lit, the body darkens toward the
    // inside of the band (the fills carry the inner edge's shade), and free
    // corners fade out beyond a rounding circle, as the corner quarters of a
    // platform texture would draw them.
    constexpr float kRimShade = 1.0f;
    constexpr float kInnerShade = 0.72f;
    const int R = std::max(1, _rowsInCell), nc = _columnCount, nr = _rowCount;
    const float cs = _gridCellSize;
    _colors.resize(_deformPoints.size());
    const Vec3 scale = GetTransform().LossyScale();
    const float w = std::fabs(scale.x), h = std::fabs(scale.y);
    for (size_t i = 0; i < _deformPoints.size(); ++i) {
        const IndexPoint2D g = _deformPoints[i].Index;
        const int depth = std::min({g.x, nc - g.x, g.y, nr - g.y});
        const float t = std::min(1.0f, static_cast<float>(depth) / static_cast<float>(R));
        // Ease the shade so the lit rim is narrow.
        const float shade = kRimShade + (kInnerShade - kRimShade) * std::sqrt(t);
        float alpha = 1;
        const Vec2 p{static_cast<float>(g.x) * w / static_cast<float>(nc), static_cast<float>(g.y) * h / static_cast<float>(nr)};
        auto corner = [&](bool isFree, Vec2 centre, bool left, bool bottom) {
            if (!isFree) return;
            const bool inBlock = (left ? p.x < centre.x : p.x > centre.x) && (bottom ? p.y < centre.y : p.y > centre.y);
            if (!inBlock) return;
            const float d = Vec2::Distance(p, centre);
            if (d > kCornerRoundRadius + 0.5f * cs) alpha = 0;
        };
        const float r = kCornerRoundRadius;
        corner(_bottomLeftCorner, {r, r}, true, true);
        corner(_topLeftCorner, {r, h - r}, true, false);
        corner(_topRightCorner, {w - r, h - r}, false, false);
        corner(_bottomRightCorner, {w - r, r}, false, true);
        _colors[i] = Color(shade, shade, shade, alpha);
    }
}

void MalleablePlatform::ShowFills(bool vertical, bool horizontal) {
    if (_innerVMeshRenderer) _innerVMeshRenderer->SetEnabled(vertical && _fillsAllowed);
    if (_innerHMeshRenderer) _innerHMeshRenderer->SetEnabled(horizontal && _fillsAllowed);
}

void MalleablePlatform::SetMaterialColor() {
    for (MeshRenderer* r : {_meshRenderer, _innerVMeshRenderer, _innerHMeshRenderer}) {
        if (!r) continue;
        r->material.SetColor("_Color", PlatformColor);
        r->color = PlatformColor;
    }
}

void MalleablePlatform::PushVertices() {
    for (MeshRenderer* r : {_meshRenderer, _innerVMeshRenderer, _innerHMeshRenderer})
        if (r) r->mesh.vertices = _vertices;  // same size every time: no allocation
}

// ---------------------------------------------------------------- anchors

void MalleablePlatform::SetAnchors() {
    // The platform's own outline must not answer its probes.
    if (_polygonCollider) _polygonCollider->SetEnabled(false);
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

bool MalleablePlatform::CheckDeformPointIsAnchor(const DeformPoint& point, Vec2 direction) {
    const RayHit hit = Raycast(point.StaticPosition().xy(), direction, kAnchorRayLength, _platformlayerMask);
    return hit && !HasComponentNamed(hit.collider->GetObject(), "LevelFiller");
}

void MalleablePlatform::SetCornerAnchorPoints() {
    const Vec3 p = GetTransform().Position();
    const Vec3 scale = GetTransform().LossyScale();
    const float w = scale.x, h = scale.y, in = kCornerInset;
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
    if (DeformPoint* c = GetDeformPoint({0, 0})) c->IsAnchorPoint = !_bottomLeftCorner;
    if (DeformPoint* c = GetDeformPoint({nc, 0})) c->IsAnchorPoint = !_bottomRightCorner;
    if (DeformPoint* c = GetDeformPoint({0, nr})) c->IsAnchorPoint = !_topLeftCorner;
    if (DeformPoint* c = GetDeformPoint({nc, nr})) c->IsAnchorPoint = !_topRightCorner;
}

// ---------------------------------------------------------------- edge walk

DeformPoint* MalleablePlatform::CheckCornerInRadius(IndexPoint2D corner, IndexPoint2D mIndex, float radius) {
    DeformPoint* c = GetDeformPoint(corner);
    const DeformPoint* m = GetDeformPoint(mIndex);
    if (!c || !m) return nullptr;
    return Vec3::Distance(m->StaticPosition(), c->StaticPosition()) < radius ? c : nullptr;
}

void MalleablePlatform::DeformImpressSide(COLLISIONSIDE side, Vec3 midPoint, IndexPoint2D mIndex, float radius,
                                          DeformationState deformType, const PointAction& action) {
    const int nc = _columnCount, nr = _rowCount;
    const bool impress = deformType == DeformationState::IMPRESS;
    if (side == COLLISIONSIDE::TOP || side == COLLISIONSIDE::BOTTOM) {
        if (deformType == DeformationState::DEFORM) ShowFills(true, false);
        const int row = side == COLLISIONSIDE::TOP ? nr : 0;
        DeformPoint* A = CheckCornerInRadius({0, row}, mIndex, radius);
        DeformPoint* B = CheckCornerInRadius({nc, row}, mIndex, radius);
        // A dent stops short of an attached corner.
        if (!impress && (A != nullptr) != (B != nullptr)) {
            if (A && A->IsAnchorPoint) midPoint.x = A->StaticPosition().x + radius;
            if (B && B->IsAnchorPoint) midPoint.x = B->StaticPosition().x - radius;
        }
        const Vec3 direction = side == COLLISIONSIDE::TOP ? Vec3{0, -1, 0} : Vec3{0, 1, 0};
        auto walk = [&](int from, int to, int step, const DeformPoint* corner) {
            // Toward a free corner in reach, every point takes the full
            // depth: the free end is pushed in as a whole.
            const bool wholeEnd = !impress && corner && !corner->IsAnchorPoint;
            for (int col = from; step < 0 ? col >= to : col <= to; col += step) {
                DeformPoint* p = GetDeformPoint({col, mIndex.y});
                if (!p) break;
                if (Vec3::Distance(midPoint, p->StaticPosition()) >= radius) break;
                if (p->IsAnchorPoint) continue;
                Vec3 m = midPoint;
                if (wholeEnd) m.x = p->StaticPosition().x;
                action(p->CompactIndex(), direction, m, side);
            }
        };
        walk(mIndex.x, 0, -1, A);
        walk(mIndex.x + 1, nc, 1, B);
        return;
    }
    if (side == COLLISIONSIDE::LEFT || side == COLLISIONSIDE::RIGHT) {
        if (deformType == DeformationState::DEFORM) ShowFills(false, true);
        const int col = side == COLLISIONSIDE::LEFT ? 0 : nc;
        DeformPoint* A = CheckCornerInRadius({col, nr}, mIndex, radius);  // top
        DeformPoint* B = CheckCornerInRadius({col, 0}, mIndex, radius);   // bottom
        if (!impress && (A != nullptr) != (B != nullptr)) {
            if (A && A->IsAnchorPoint) midPoint.y = A->StaticPosition().y - radius;
            if (B && B->IsAnchorPoint) midPoint.y = B->StaticPosition().y + radius;
        }
        const Vec3 direction = side == COLLISIONSIDE::LEFT ? Vec3{1, 0, 0} : Vec3{-1, 0, 0};
        auto walk = [&](int from, int to, int step, const DeformPoint* corner) {
            const bool wholeEnd = !impress && corner && !corner->IsAnchorPoint;
            for (int row = from; step < 0 ? row >= to : row <= to; row += step) {
                DeformPoint* p = GetDeformPoint({mIndex.x, row});
                if (!p) break;
                if (Vec3::Distance(midPoint, p->StaticPosition()) >= radius) break;
                if (p->IsAnchorPoint) continue;
                Vec3 m = midPoint;
                if (wholeEnd) m.y = p->StaticPosition().y;
                action(p->CompactIndex(), direction, m, side);
            }
        };
        walk(mIndex.y, 0, -1, B);
        walk(mIndex.y + 1, nr, 1, A);
    }
}

// ---------------------------------------------------------------- contact search

IndexPoint2D MalleablePlatform::GetDeformPointIndex(COLLISIONSIDE side, Vec3 playerHitPos, Vec3& midPoint) {
    const float L = kDashSearchLength;
    switch (side) {
        case COLLISIONSIDE::LEFT: return RunThroughColumn(0, {-L, 0, 0}, midPoint, playerHitPos);
        case COLLISIONSIDE::RIGHT: return RunThroughColumn(_columnCount, {L, 0, 0}, midPoint, playerHitPos);
        case COLLISIONSIDE::TOP: return RunThroughRow(_rowCount, {0, L, 0}, midPoint, playerHitPos);
        case COLLISIONSIDE::BOTTOM: return RunThroughRow(0, {0, -L, 0}, midPoint, playerHitPos);
        default:
            Log::Error("Unknown Side");
            return {-1, -1};
    }
}

CollisionSideInfo MalleablePlatform::FindCollisionSide(COLLISIONSIDE side, Vec3 midPoint, Vec3 playerHitPos) {
    const float L = kImpressSearchLength;
    IndexPoint2D found;
    switch (side) {
        case COLLISIONSIDE::LEFT: found = RunThroughColumn(0, {-L, 0, 0}, midPoint, playerHitPos); break;
        case COLLISIONSIDE::RIGHT: found = RunThroughColumn(_columnCount, {L, 0, 0}, midPoint, playerHitPos); break;
        case COLLISIONSIDE::TOP: found = RunThroughRow(_rowCount, {0, L, 0}, midPoint, playerHitPos); break;
        case COLLISIONSIDE::BOTTOM: found = RunThroughRow(0, {0, -L, 0}, midPoint, playerHitPos); break;
        default: return CollisionSideInfo(IndexPoint2D(-1, -1), midPoint, COLLISIONSIDE::UNKNOWN);
    }
    return CollisionSideInfo(found, midPoint, side);
}

IndexPoint2D MalleablePlatform::RunThroughColumn(int col, Vec3 ray, Vec3& midPoint, Vec3 playerPos) {
    const DeformPoint* base = GetDeformPoint({col, 0});
    if (!base) return {-1, -1};
    const float offset = base->StaticPosition().y - base->OriginalPosition().y;
    const int projected = GetDeformPointIndex(Vec3{base->OriginalPosition().x, playerPos.y - offset, playerPos.z}).y;
    const int start = std::max(0, std::clamp(projected, 0, _rowCount) - kSearchLead);
    const Vec2 direction = ray.xy().Normalized();
    const float length = ray.Length();
    int first = -1, last = -1;
    for (int i = start; i <= _rowCount; ++i) {
        const DeformPoint* p = GetDeformPoint({col, i});
        const bool hit = p && Raycast(p->StaticPosition().xy(), direction, length, _playerlayerMask);
        if (hit && first < 0) first = i;
        if (!hit && first >= 0) {
            last = i - 1;
            break;
        }
    }
    if (first < 0) return {-1, -1};
    if (last < 0) last = _rowCount;
    const IndexPoint2D result(col, (first + last) / 2);
    // The contact's centre sits a blob-half outside the struck face, on
    // both sides alike.
    if (const DeformPoint* p = GetDeformPoint(result)) midPoint.x = p->StaticPosition().x + 24 * Sign(ray.x);
    return result;
}

IndexPoint2D MalleablePlatform::RunThroughRow(int row, Vec3 ray, Vec3& midPoint, Vec3 playerPos) {
    (void)playerPos;  // rows follow the player's anchor, as the blob stands on them
    const DeformPoint* base = GetDeformPoint({0, row});
    if (!base) return {-1, -1};
    const float offset = base->StaticPosition().x - base->OriginalPosition().x;
    const Vec3 anchor = TerrainPlayer::AnchorPosition(GetScene());
    const int projected = GetDeformPointIndex(Vec3{anchor.x - offset, base->OriginalPosition().y, anchor.z}).x;
    const int start = std::max(0, std::clamp(projected, 0, _columnCount) - kSearchLead);
    const Vec2 direction = ray.xy().Normalized();
    const float length = ray.Length();
    const bool drawn = CurrentState() == DeformationState::DEFORM;
    int first = -1, last = -1;
    for (int i = start; i <= _columnCount; ++i) {
        const DeformPoint* p = GetDeformPoint({i, row});
        const Vec3 from = p ? (drawn ? p->AnimationPosition() : p->StaticPosition()) : Vec3{};
        const bool hit = p && Raycast(from.xy(), direction, length, _playerlayerMask);
        if (hit && first < 0) first = i;
        if (!hit && first >= 0) {
            last = i - 1;
            break;
        }
    }
    if (first < 0) return {-1, -1};
    if (last < 0) last = _columnCount;
    const IndexPoint2D result((first + last) / 2, row);
    if (const DeformPoint* p = GetDeformPoint(result)) midPoint.y = p->StaticPosition().y + 24 * Sign(ray.y);
    return result;
}

// ---------------------------------------------------------------- impressions

void MalleablePlatform::Impression(Collider& /*other*/) {
    if (CurrentState() == DeformationState::DEFORM || !TerrainPlayer::Present(GetScene()) || !_polygonCollider) return;
    // The blob may touch through two volumes; one impression per physics step.
    const double step = GetTime().fixedTime;
    if (step == _lastContactStep) return;
    _lastContactStep = step;

    const Vec3 midPoint = TerrainPlayer::CenterOfMass(GetScene());
    Vec3 hitPos = TerrainPlayer::AnchorPosition(GetScene());
    const COLLISIONSIDE side =
        UtilityFunctions::GetOppositeCollisionSide(TerrainPlayer::GetCollisionSide(GetScene(), *_polygonCollider, *this, hitPos));
    _impressionInfo = FindCollisionSide(side, midPoint, hitPos);
    if (_impressionInfo.Side == COLLISIONSIDE::UNKNOWN || CurrentState() == DeformationState::DEFORM) return;
    // No ray of the side search met the blob: no contact, nothing to press.
    if (_impressionInfo.PlatformColliderPoint == IndexPoint2D(-1, -1)) return;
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
        const float m = std::fabs(UtilityFunctions::Map(dist, 0, radius, ImpressForce, 0));
        if (!(s == COLLISIONSIDE::BOTTOM && TerrainPlayer::Grounded(GetScene()))) {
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
        offset.x = s == COLLISIONSIDE::LEFT ? m + kSideImpressClearance : -(m + kSideImpressClearance);
        TerrainPlayer::SetAdditionalOffset(GetScene(), offset);
        DeformImpressSide(s, _impressionInfo.WorldPoint, _impressionInfo.PlatformColliderPoint, radius,
                          DeformationState::IMPRESS, _impressVerts);
    }
    _stateMachine.ChangeState(DeformationState::IMPRESS);
}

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
    Object* effect = GetEngine().Instantiate(DashIntoImpactParticles, pos);
    if (!effect) return;
    // The burst flies away from the platform, toward the side the blob came from.
    float angle = 0;
    switch (objSide) {
        case COLLISIONSIDE::LEFT: angle = -90; break;
        case COLLISIONSIDE::RIGHT: angle = 90; break;
        case COLLISIONSIDE::TOP: angle = 180; break;
        default: break;
    }
    effect->GetTransform().SetRotation(angle);
    auto* follow = effect->GetComponent<UpdateParticlePostionHelper>();
    if (!follow) follow = effect->AddComponent<UpdateParticlePostionHelper>();
    follow->Attach(*this, dP);
}

// ---------------------------------------------------------------- impression step

void MalleablePlatform::ImpressUpdate() {
    const int nc = _columnCount, nr = _rowCount;
    float maxVel = 0;
    for (int col = 0; col <= nc; ++col) Impression(col, nr, {0, -1, 0}, maxVel);
    for (int row = 0; row <= nr; ++row) Impression(0, row, {1, 0, 0}, maxVel);
    for (int row = 0; row <= nr; ++row) Impression(nc, row, {-1, 0, 0}, maxVel);
    for (int col = 0; col <= nc; ++col) Impression(col, 0, {0, 1, 0}, maxVel);
    PushVertices();
    OnUpdatePlatformEvent.Raise();
    if (maxVel < kSleepVelocity) _stateMachine.ChangeState(DeformationState::SLEEP);
}

void MalleablePlatform::SettlePoints() {
    const Transform& t = GetTransform();
    for (DeformPoint& p : _deformPoints) {
        p.Impressed = false;
        p.AnimationPosition() = p.StaticPosition();
        p.SpringVelocity() = {};
        const int i = p.CompactIndex();
        if (i >= 0 && i < static_cast<int>(_vertices.size())) _vertices[static_cast<size_t>(i)] = t.InverseTransformPoint(p.StaticPosition());
    }
    PushVertices();
}

void MalleablePlatform::Impression(int col, int row, Vec3 direction, float& maxVel) {
    DeformPoint* p = GetDeformPoint({col, row});
    if (!p) return;
    const Vec3 d = p->StaticPosition() - p->AnimationPosition();
    if (std::fabs(d.x) < kRestEpsilon && std::fabs(d.y) < kRestEpsilon) return;
    if (p->Impressed) {
        p->Impress(direction, _deformPoints, _vertices, GetTransform(), 0);
        return;
    }
    p->ImpressSpringSim(Zeta(), Omega(), GetTime().fixedDeltaTime, direction, _vertices, GetTransform(), _deformPoints, 0);
    maxVel = std::max(maxVel, p->SpringVelocity().Length());
}

// ---------------------------------------------------------------- registration

void MalleablePlatform::AddSortingFields(TypeInfo& info) {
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
        if (!detail::AssignField(value, v, error)) return false;
        static_cast<MalleablePlatform&>(c).Props.SortingLayerOrder = value;
        return true;
    };
    info.fields.push_back(std::move(order));
}

static const bool kMalleablePlatformRegistration = [] {
    ComponentType<MalleablePlatform> type("MalleablePlatform");
    terrain::SoftPlatformFields(type)
        .EnumField<PlatformType>("Type", &MalleablePlatform::Type, PlatformTypeNames())
        .Field("_gridCellSize", &MalleablePlatform::_gridCellSize, terrain::CellSizeProblem);
    MalleablePlatform::AddSortingFields(*ComponentRegistry::Get().FindMutable("MalleablePlatform"));
    return true;
}();

}  // namespace sq
