/*
 * Simulates a soft platform as a closed ring of spring points around a unit square, which the
 * object's scale stretches to size. BounceEffect only adds velocity to the points; OnPhysicsStep
 * then springs them back toward rest and redraws the outline while any still move. OnCreate must
 * build the points, then the mesh, then the collider, as each uses the result of the one before.
 * The triangles and the collider are made once from the resting shape.
 */
#include "mechanisms/JellyBouncyPlatform.h"

#include <algorithm>
#include <cmath>

#include "core/BezeirPoint.h"
#include "core/IPassenger.h"
#include "core/Spring.h"
#include "core/Triangulator.h"
#include "core/UtilityFunctions.h"
#include "mechanisms/BouncingFields.h"
#include "platform/Collider.h"
#include "platform/Render.h"
#include "platform/StateDump.h"

namespace sq {

void JellyBouncyPlatform::OnCreate() {
    BouncingPlatform::OnCreate();
    _meshRenderer = GetComponent<MeshRenderer>();
    if (!_meshRenderer) _meshRenderer = GetObject().AddComponent<MeshRenderer>();
    _meshRenderer->color = PlatformColor;
    SetUpSpringPoints();
    CreateMesh();
    CreateCollider();
}

void JellyBouncyPlatform::SetUpSpringPoints() {
    const Vec3 scale = GetTransform().LossyScale();
    // Each side gets at least one segment, however small the scale, which also keeps the divisions
    // by fr and fc below valid. The absolute value lets a mirrored object count the same.
    rows = std::max(1, static_cast<int>(std::lround(std::fabs(scale.y) / kPointSpacing)));
    cols = std::max(1, static_cast<int>(std::lround(std::fabs(scale.x) / kPointSpacing)));
    const float fr = static_cast<float>(rows), fc = static_cast<float>(cols);
    _springPoints.clear();
    // Clockwise from the bottom-left corner: up the left side, along the
    // top, down the right side and back along the bottom.
    for (int r = 0; r <= rows; ++r) _springPoints.emplace_back(Vec3{0, r / fr, 0});
    // This loop and the next start at 1, and the last stops before cols, so no corner is stored
    // twice. With 2 rows and 3 columns the loops add 3, 3, 2 and 2 points, 10 in all.
    for (int c = 1; c <= cols; ++c) _springPoints.emplace_back(Vec3{c / fc, 1, 0});
    for (int r = 1; r <= rows; ++r) _springPoints.emplace_back(Vec3{1, 1 - r / fr, 0});
    for (int c = 1; c < cols; ++c) _springPoints.emplace_back(Vec3{1 - c / fc, 0, 0});
}

void JellyBouncyPlatform::CreateVertices(std::vector<Vec3>& out) const {
    out.clear();
    const size_t n = _springPoints.size();
    const int samples = std::max(0, NumVerticesPerLine);
    for (size_t i = 0; i < n; ++i) {
        const Vec3 prev = _springPoints[(i + n - 1) % n].AnimationPosition;
        const Vec3 p = _springPoints[i].AnimationPosition;
        const Vec3 next = _springPoints[(i + 1) % n].AnimationPosition;
        // Each curve runs between the midpoints of the two edges that meet at the point, so
        // neighbouring curves join. The start s is not stored, because it is the previous point's
        // e. Each point yields samples + 1 vertices: 10 points with 3 samples make 40, at shares
        // 0.25, 0.5, 0.75 and the end.
        const Vec3 s = (prev + p) * 0.5f, e = (p + next) * 0.5f;
        // Each corner of the ring rounded by a curve pulled toward its point.
        for (int j = 1; j <= samples; ++j)
            out.push_back(BezeirPoint::Cubic(s, p, p, e, static_cast<float>(j) / static_cast<float>(samples + 1)));
        out.push_back(e);
    }
}

void JellyBouncyPlatform::CreateMesh() {
    CreateVertices(_verts);
    Mesh& mesh = _meshRenderer->mesh;
    mesh.Clear();
    mesh.vertices = _verts;
    // Texture coordinates come from the resting outline and are not updated later, so the texture
    // stretches along with the jelly.
    for (const Vec3& v : _verts) mesh.uvs.push_back({v.x, v.y});
    // The ring keeps its order while it jiggles: triangulated once.
    mesh.triangles = Triangulator(std::span<const Vec3>(_verts)).Triangulate();
}

void JellyBouncyPlatform::CreateCollider() {
    auto* polygon = GetComponent<PolygonCollider>();
    if (!polygon) polygon = GetObject().AddComponent<PolygonCollider>();
    _colliderPoints.clear();
    for (const Vec3& v : _verts) _colliderPoints.push_back({v.x, v.y});
    // The collider keeps the resting shape; only the drawing jiggles.
    polygon->SetPoints(_colliderPoints);
    _collider = polygon;
}

void JellyBouncyPlatform::OnPhysicsStep() {
    const SpringParameters spring = Spring::Parameters(Frequency, PercentageDecay, TimeDecay);
    const float dt = DeltaTime();
    bool moved = false;
    for (AnimationPoint& p : _springPoints) {
        // A point is skipped only when it is both near its resting place and slow; one that swings
        // through the middle at speed must go on.
        if (Vec3::Distance(p.AnimationPosition, p.StaticPosition) < kAtRest && p.SpringVelocity.Length() < kAtRest)
            continue;
        Spring::SpringAnimationPoint(p, p.StaticPosition, spring.zeta, spring.omega, dt);
        moved = true;
    }
    // With every point at rest the outline has not changed, so the rebuild is skipped.
    if (moved) UpdateMesh();
}

void JellyBouncyPlatform::UpdateMesh() {
    CreateVertices(_verts);
    Mesh& mesh = _meshRenderer->mesh;
    // Only positions are replaced, as the triangles still index the same ring. If
    // NumVerticesPerLine has changed since the mesh was made, the counts differ and the old
    // outline stays, because copying a longer list would write past the mesh's vertices.
    if (mesh.vertices.size() == _verts.size()) std::copy(_verts.begin(), _verts.end(), mesh.vertices.begin());
}

void JellyBouncyPlatform::BounceEffect(COLLISIONSIDE blobSide, bool dashed, const IPassenger& blob) {
    Vec3 direction;
    // The blob reports its own side, so the opposite one is the side of the platform that was hit.
    // Each push points inward: a blob landing with its bottom hits the top, and the points are
    // driven down. Other values push nothing.
    switch (UtilityFunctions::GetOppositeCollisionSide(blobSide)) {
        case COLLISIONSIDE::LEFT:
            direction = {1, 0, 0};
            break;
        case COLLISIONSIDE::RIGHT:
            direction = {-1, 0, 0};
            break;
        case COLLISIONSIDE::TOP:
            direction = {0, -1, 0};
            break;
        case COLLISIONSIDE::BOTTOM:
            direction = {0, 1, 0};
            break;
        default:
            return;
    }
    const float factor = dashed ? kDashPush : kTouchPush;
    const Vec3 centre = blob.CenterOfMass();
    const Transform& t = GetTransform();
    // The push is in world units; the points live in the unit square.
    const Vec3 scale = t.LossyScale();
    // A platform 50 units high turns a downward push of 100 units per second into 2 in local
    // terms. A zero scale gives no push on that axis instead of a division by zero.
    const Vec3 toLocal{scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0, 0};
    for (AnimationPoint& p : _springPoints) {
        const float d = Vec3::Distance(t.TransformPoint(p.AnimationPosition), centre);
        // The push falls off in a straight line with distance from the blob's centre. With a
        // SpringForce of 40 it is 40 at no distance, 20 at half of kPushReach and 0 from there on
        // out past the full reach, each before the factor.
        const float push = Lerp(SpringForce, 0, std::clamp(d / kPushReach, 0.0f, 1.0f)) * factor;
        p.SpringVelocity += Vec3{direction.x * toLocal.x, direction.y * toLocal.y, 0} * push;
    }
}

void JellyBouncyPlatform::Reset() {
    for (AnimationPoint& p : _springPoints) {
        p.AnimationPosition = p.StaticPosition;
        p.SpringVelocity = {};
    }
    // The redraw has to happen here, since the next physics step finds every point at rest and
    // would leave the old jiggling outline on display.
    UpdateMesh();
}

void JellyBouncyPlatform::DumpState(StateDump& root) const {
    StateDump entry = root.Append("mechanisms");
    entry.Set("name", GetObject().Name());
    entry.Set("kind", "JellyBouncyPlatform");
    entry.Set("position", GetTransform().Position());
    entry.Set("velocity", Velocity);
    float wobble = 0;
    for (const AnimationPoint& p : _springPoints)
        wobble = std::max(wobble, Vec3::Distance(p.AnimationPosition, p.StaticPosition));
    // Only displacement counts, not speed, so a ring caught just as it passes through its resting
    // shape reads "still".
    entry.Set("state", wobble >= kAtRest ? "jiggling" : "still");
}

static const bool kJellyBouncyPlatformRegistration = [] {
    ComponentType<JellyBouncyPlatform> type("JellyBouncyPlatform");
    BouncingFields(type)
        .Field("Frequency", &JellyBouncyPlatform::Frequency)
        .Field("PercentageDecay", &JellyBouncyPlatform::PercentageDecay)
        .Field("TimeDecay", &JellyBouncyPlatform::TimeDecay)
        .Field("SpringForce", &JellyBouncyPlatform::SpringForce)
        .Field("NumVerticesPerLine", &JellyBouncyPlatform::NumVerticesPerLine)
        .Field("PlatformColor", &JellyBouncyPlatform::PlatformColor);
    return true;
}();

}  // namespace sq
