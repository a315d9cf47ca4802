/*
 * Simulates a water surface as a row of springs and pushes a blob upward while rays from inside
 * the water find it. OnFirstFrame builds the outline and mesh, and OnPhysicsStep moves the springs
 * until they settle and _still is set. OnFrame casts the rays and passes the first blob found to
 * Buoyancy, which calls Splash on its first full dive; Splash kicks the springs and clears _still.
 * _waterState remembers that dive until the blob leaves the trigger or the puzzle resets. Surface
 * points live in the unit square, so lengths in units are converted by the transform's scale.
 */
#include "mechanisms/WaterPlatform.h"

#include <cmath>

#include "core/IPassenger.h"
#include "core/Spring.h"
#include "mechanisms/ElementHelpers.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {

namespace {

// The light band along the surface: this deep (units), white at the top
// fading into the body.
constexpr float kFoamDepth = 10;
constexpr float kFoamAlpha = 0.55f;
// The body is lighter at the surface and deeper toward the bottom.
constexpr float kSurfaceLight = 0.18f;
constexpr float kBottomShade = 0.72f;
// Splash spray speeds (slow, fast) by the blob's shape, units/s.
struct SpraySpeeds {
    float lo, hi;
};
SpraySpeeds SprayFor(SHAPE shape, const ParticleSystem& spray) {
    switch (shape) {
        case SHAPE::Normal: return {100, 200};
        case SHAPE::Long: return {120, 300};
        case SHAPE::Flat: return {75, 150};
        default: return {spray.SpeedMin, spray.SpeedMax};
    }
}

}  // namespace

void WaterPlatform::OnCreate() {
    _playerMask = Layers::Mask({"Player"});
    // The water's volume: the unit square, meeting only the blob.
    _volume = GetComponent<BoxCollider>();
    if (!_volume) _volume = GetObject().AddComponent<BoxCollider>();
    _volume->isTrigger = true;
    // Size 1 with an offset of 0.5 covers 0 to 1 on both axes, so the object's position is the
    // lower left corner and its scale the water's size.
    _volume->SetSize({1, 1});
    _volume->SetOffset({0.5f, 0.5f});
    _volume->meetsOnly = [](const Collider& other) { return IPassenger::Of(&other) != nullptr; };
    // The drawn body on a child, in the same unit square.
    Object* body = nullptr;
    // A level may supply its own Body child; one is created only if none is found.
    for (Object* child : GetObject().Children())
        if (child->Name() == "Body") body = child;
    if (!body) body = GetScene().CreateObject("Body", &GetObject());
    _meshRenderer = body->GetComponent<MeshRenderer>();
    if (!_meshRenderer) _meshRenderer = body->AddComponent<MeshRenderer>();
    // A layer chosen in the level is kept; only the default is replaced.
    if (_meshRenderer->sortingLayer == "Default") _meshRenderer->sortingLayer = "Foreground";
}

void WaterPlatform::OnFirstFrame() {
    const Vec3 scale = GetTransform().LossyScale();
    _rayHeight = scale.y - kRayShort;
    if (scale.x < kMinWidth)
        Log::Warning("WaterPlatform " + GetObject().Name() + ": narrower than 40 units; its surface has only its corners");
    _meshRenderer->color = Color::White();
    // Must come before UpdateMesh, since WriteMesh fills arrays that are sized here.
    BuildWaves();
    _still = false;
    UpdateMesh();
}

void WaterPlatform::BuildWaves() {
    const Vec3 scale = GetTransform().LossyScale();
    const int w = static_cast<int>(std::lround(scale.x));
    // At least two surface points, the corners. For n = 5 the loop adds x = 0.25, 0.5 and 0.75
    // between them, and with the two bottom corners the outline has 7 points, ordered from bottom
    // left over the top to bottom right.
    const int n = std::max(2, w / kUnitsPerPoint);
    _waves.clear();
    _waves.reserve(static_cast<size_t>(n) + 2);
    _waves.emplace_back(Vec3{0, 0, 0});
    _waves.emplace_back(Vec3{0, 1, 0});
    for (int k = 1; k <= n - 2; ++k)
        _waves.emplace_back(Vec3{static_cast<float>(k) / static_cast<float>(n - 1), 1, 0});
    _waves.emplace_back(Vec3{1, 1, 0});
    _waves.emplace_back(Vec3{1, 0, 0});

    // Vertices: the outline, then the foam band's lower edge under each surface point.
    const size_t outline = _waves.size();
    // Every outline point except the first and last, which are the bottom corners.
    const size_t surface = outline - 2;
    _vertices.assign(outline + surface, Vec3{});
    Mesh& mesh = _meshRenderer->mesh;
    mesh.Clear();
    // The foam has its own copies of the surface points, so that they can carry other colours than
    // the body. With n = 5 this makes 7 + 2 * 5 = 17 vertices.
    mesh.vertices.assign(outline + 2 * surface, Vec3{});
    const Color top = Color::Lerp(WaterColor, Color(1, 1, 1, WaterColor.a), kSurfaceLight);
    const Color bottom(WaterColor.r * kBottomShade, WaterColor.g * kBottomShade, WaterColor.b * kBottomShade,
                       std::min(1.0f, WaterColor.a * 1.15f));
    // Only the two bottom corners are darkened; the shading between them and the surface comes
    // from blending across the triangles.
    mesh.colors.assign(mesh.vertices.size(), top);
    mesh.colors[0] = bottom;
    mesh.colors[outline - 1] = bottom;
    for (size_t j = 0; j < surface; ++j) {
        mesh.colors[outline + 2 * j] = Color(1, 1, 1, kFoamAlpha);
        mesh.colors[outline + 2 * j + 1] = top.WithAlpha(0);
    }
    // Room for the largest result, so later steps need not grow the lists. An outline of 7 points
    // gives 5 triangles, or 15 indices, and its foam 24; 51 are reserved.
    _triangles.reserve(3 * outline);
    _triangulatorWork.reserve(2 * outline);
    mesh.triangles.reserve(3 * outline + 6 * surface);
}

void WaterPlatform::OnPhysicsStep() {
    if (!_still) UpdateMesh();
}

void WaterPlatform::UpdateMesh() {
    // BuildWaves makes at least four points, so this returns only before it has run.
    if (_waves.size() < 4) return;
    const SpringParameters spring = Spring::Parameters(Frequency, PercentageDecay, TimeDecay);
    const float dt = DeltaTime();
    bool moving = false;
    for (AnimationPoint& p : _waves) {
        Spring::SpringAnimationPoint(p, p.OriginalPosition, spring.zeta, spring.omega, dt);
        // Offsets are fractions of the water's size, not units, so the same kAtRest allows a
        // larger dip in deeper water.
        const Vec3 off = p.AnimationPosition - p.OriginalPosition;
        if (std::fabs(off.y) > kAtRest || std::fabs(off.x) > kAtRest || std::fabs(p.SpringVelocity.y) > kAtRest ||
            std::fabs(p.SpringVelocity.x) > kAtRest)
            moving = true;
    }
    // Waves: each surface point kicks its neighbours the way it is moving,
    // by how far they stand apart.
    const size_t n = _waves.size() - 2;
    // The passes change velocities only; the springs turn them into movement on the next step.
    // With a Spread of 0.1, a height difference of 0.2 and a falling point, the neighbour gets
    // -0.02 per pass.
    for (int pass = 0; pass < kWavePasses; ++pass) {
        for (size_t j = 1; j <= n; ++j) {
            const float y = _waves[j].AnimationPosition.y;
            const float dir = SignOrPlus(_waves[j].SpringVelocity.y);
            // The bounds keep kicks among the surface points, so the bottom corners never move.
            if (j >= 2)
                _waves[j - 1].SpringVelocity.y += Spread * std::fabs(y - _waves[j - 1].AnimationPosition.y) * dir;
            if (j + 1 <= n)
                _waves[j + 1].SpringVelocity.y += Spread * std::fabs(y - _waves[j + 1].AnimationPosition.y) * dir;
        }
    }
    // Rest was judged before the neighbour kicks, so whatever small velocities those added are
    // cleared here too.
    if (!moving) {
        // Settled: exactly at rest, and no more steps until something stirs it.
        for (AnimationPoint& p : _waves) {
            p.AnimationPosition = p.OriginalPosition;
            p.SpringVelocity = {};
        }
        _still = true;
    }
    // Also runs on the step that settles, so the mesh ends exactly flat.
    WriteMesh();
}

void WaterPlatform::WriteMesh() {
    const size_t outline = _waves.size();
    const size_t surface = outline - 2;
    for (size_t i = 0; i < outline; ++i) _vertices[i] = _waves[i].AnimationPosition;
    // The outline changes shape with the waves, so the body is triangulated anew on each write.
    _tr.ResetPoints(std::span<const Vec3>(_vertices.data(), outline));
    _tr.Triangulate(_triangles, _triangulatorWork);

    Mesh& mesh = _meshRenderer->mesh;
    // The foam depth in local height: 10 units in water 200 high is 0.05. The lower bound of 1
    // prevents division by zero.
    const float foam = kFoamDepth / std::max(1.0f, std::fabs(GetTransform().LossyScale().y));
    for (size_t i = 0; i < outline; ++i) mesh.vertices[i] = _vertices[i];
    for (size_t j = 0; j < surface; ++j) {
        const Vec3 top = _waves[j + 1].AnimationPosition;
        mesh.vertices[outline + 2 * j] = top;
        mesh.vertices[outline + 2 * j + 1] = Vec3{top.x, top.y - foam, 0};
    }
    mesh.triangles.assign(_triangles.begin(), _triangles.end());
    // One quad between neighbouring surface points: a and c on the surface, b and d below them.
    // With an outline of 7, j = 1 gives vertices 9 to 12. They are appended after the body's
    // triangles.
    for (size_t j = 0; j + 1 < surface; ++j) {
        const int a = static_cast<int>(outline + 2 * j), b = a + 1, c = a + 2, d = a + 3;
        const int quad[6] = {a, b, d, a, d, c};
        mesh.triangles.insert(mesh.triangles.end(), quad, quad + 6);
    }
}

void WaterPlatform::OnFrame() { RayCasts(); }

// Returns true once a blob has been pushed. It stops at the first one, so several rays hitting the
// same blob do not add up its lift.
bool WaterPlatform::RayCasts() {
    const Vec3 p = GetTransform().Position();
    const int w = static_cast<int>(GetTransform().LossyScale().x);
    if (w <= 0 || _rayHeight <= 0) return false;
    // Whole spacings only, with a ray at both ends: a width of 2.5 spacings casts three rays, at
    // 0, 1 and 2.
    const int rays = w / kRaySpacing;
    Physics& physics = GetEngine().GetPhysics();
    QueryFilter filter;
    filter.layerMask = _playerMask;
    // Nearly every frame the blob is elsewhere: one box look spares the rays.
    const float reach = static_cast<float>(rays * kRaySpacing);
    // The box covers the whole fan of rays, with half a unit to spare at each side.
    const Vec2 centre{p.x + reach / 2, p.y + kRayStart + _rayHeight / 2};
    if (physics.OverlapBox(centre, {reach + 1, _rayHeight}, 0, _nearby, filter) == 0) return false;
    for (int i = 0; i <= rays; ++i) {
        const Vec2 origin{p.x + static_cast<float>(kRaySpacing * i), p.y + kRayStart};
        const RayHit hit = physics.Raycast(origin, {0, 1}, _rayHeight, filter);
        if (!hit || hit.distance <= kRayMinHit) continue;
        if (IPassenger* player = IPassenger::Of(hit.collider)) {
            Buoyancy(*player);
            return true;
        }
    }
    return false;
}

void WaterPlatform::Buoyancy(IPassenger& player) {
    const Vec3 p = GetTransform().Position();
    const Vec2 size = player.ShapeSize();
    const float width = size.x, height = size.y;
    // Both are divided by further down, as an area.
    if (width <= 0 || height <= 0) return;
    // How far the blob's bottom is below the rays' top (12 units above the surface).
    const float gap = std::fabs(std::fabs(player.AnchorPosition().y - (p.y + kRayStart)) - _rayHeight);
    float submerged = 0, force = 0;
    // A gap of 50 with a height of 40 means the blob is wholly under and gets the full lift; a gap
    // of 10 counts a quarter of its area and uses MaxBouyancyForce.
    if (height < gap) {
        // Goes from 0 to 1 to 2 on the first two submerged frames and stays there, so only the
        // first one splashes.
        if (_waterState <= 1) {
            if (_waterState++ == 0) Splash(player);
        }
        submerged = width * height;
        force = kFullLift;
    } else {
        submerged = width * gap;
        force = MaxBouyancyForce;
    }
    // Until its first dive the blob floats on the surface and may jump off it.
    if (_waterState == 0) player.SetGrounded(true);
    Vec3 v = player.GetVelocity();
    // Narrow blobs get a reduced share of the force, which rises to all of it at kNarrowBlob +
    // kLiftWidthRange.
    const float lift = Lerp(force * kNarrowLiftShare, force, Clamp01((width - kNarrowBlob) / kLiftWidthRange));
    // Drag grows with vertical speed up to Drag itself at kFullDragSpeed.
    const float drag = Lerp(0, Drag, Clamp01(std::fabs(v.y) / kFullDragSpeed));
    // Width cancels out, leaving the submerged fraction of the height. A fraction of 0.25, a lift
    // of 400 and a drag of 20 while rising add 80 units/s², or 1.6 units/s in a 0.02 s frame.
    v.y += (submerged / (width * height) * lift - SignOrPlus(v.y) * drag) * DeltaTime();
    player.SetVelocity(v);
}

void WaterPlatform::Splash(IPassenger& player) {
    const Vec2 size = player.ShapeSize();
    // Entry speed as 0 to 1; it scales the surface kick, the spray and the last argument of the
    // sound call alike.
    const float s = Clamp01(std::fabs(player.GetVelocity().y) / kFullSplashSpeed);
    const float impulse = Lerp(kSplashImpulseMin, kSplashImpulseMax, s);
    const Vec3 anchor = player.AnchorPosition();
    // The blob's left and right edges in local x, to be compared with the surface points. Only
    // points strictly between them are pushed down.
    const float from = GetTransform().InverseTransformPoint(anchor).x;
    const float to = GetTransform().InverseTransformPoint(anchor + Vec3{size.x, 0, 0}).x;
    for (size_t j = 1; j + 1 < _waves.size(); ++j) {
        const float x = _waves[j].StaticPosition.x;
        if (x > from && x < to) _waves[j].SpringVelocity.y -= impulse;
    }
    // Without this OnPhysicsStep would skip the springs and the kick would not show.
    _still = false;
    ++_splashes;
    if (Object* effect = SplashParticles.get()) {
        if (auto* spray = effect->GetComponent<ParticleSystem>()) {
            // Centres the spray along the blob's bottom edge.
            effect->GetTransform().SetPosition(anchor + Vec3{size.x / 2, 0, 0});
            spray->Shape = EmitShape::Edge;
            spray->BoxSize = {size.x, size.y};
            const SpraySpeeds speeds = SprayFor(player.CurrentShape(), *spray);
            spray->SpeedMax = Lerp(speeds.lo, speeds.hi, s);
            spray->SpeedMin = spray->SpeedMax * 0.5f;
            spray->Play();
        }
    }
    elements::PlaySound(GetScene(), SplashSound, Lerp(0.4f, 1.0f, s));
}

// Ignores anything that is no passenger. Leaving clears _waterState, so the next dive splashes
// again and the blob counts as grounded until then.
void WaterPlatform::SetInWater(Collider& other, bool inside) {
    if (IPassenger* player = IPassenger::Of(&other)) {
        player->SetInWater(inside);
        if (!inside) _waterState = 0;
    }
}

void WaterPlatform::OnTriggerEnter(Collider& other) { SetInWater(other, true); }
void WaterPlatform::OnTriggerStay(Collider& other) { SetInWater(other, true); }
void WaterPlatform::OnTriggerLeave(Collider& other) { SetInWater(other, false); }

// Flattens the surface at once. The mesh has to be written here because _still keeps OnPhysicsStep
// from doing it; before BuildWaves there is nothing to write.
void WaterPlatform::Reset() {
    for (AnimationPoint& p : _waves) {
        p.AnimationPosition = p.OriginalPosition;
        p.SpringVelocity = {};
    }
    _waterState = 0;
    _still = true;
    if (!_waves.empty()) WriteMesh();
}

void WaterPlatform::DumpState(StateDump& root) const {
    StateDump entry = elements::DumpEntry(root, *this, "WaterPlatform");
    entry.Set("state", _still ? "still" : "waving");
    entry.Set("waterState", _waterState);
    entry.Set("splashes", _splashes);
    float lowest = 0;
    const float h = GetTransform().LossyScale().y;
    // A surface point at 0.95 in water 200 high reads as -10. Starting from 0, crests above the
    // resting level are not reported.
    for (size_t j = 1; j + 1 < _waves.size(); ++j)
        lowest = std::min(lowest, (_waves[j].AnimationPosition.y - 1) * h);
    entry.Set("deepestDip", lowest);  // units below the resting surface
}

static const bool kWaterPlatformRegistration = [] {
    ComponentType<WaterPlatform>("WaterPlatform")
        .Field("MaxBouyancyForce", &WaterPlatform::MaxBouyancyForce)
        .Field("Drag", &WaterPlatform::Drag)
        .Field("PercentageDecay", &WaterPlatform::PercentageDecay)
        .Field("TimeDecay", &WaterPlatform::TimeDecay)
        .Field("Frequency", &WaterPlatform::Frequency)
        .Field("Spread", &WaterPlatform::Spread)
        .Field("SplashParticles", &WaterPlatform::SplashParticles)
        .Field("WaterColor", &WaterPlatform::WaterColor)
        .Field("SplashSound", &WaterPlatform::SplashSound)
        .PlacementCheck([](const WaterPlatform&, Vec3 size) {
            // Returned as constructed if the size fits. Width is tested first, so water that is
            // both too narrow and too shallow reports only its width.
            PlacementProblem problem;
            if (size.x < WaterPlatform::kMinWidth) {
                problem.field = "width";
                problem.reason = "water must be at least 40 units wide";
            } else if (size.y <= WaterPlatform::kRayStart) {
                problem.field = "height";
                problem.reason = "water must be deeper than 22 units (its rays start that far up)";
            }
            return problem;
        });
    return true;
}();

}  // namespace sq
