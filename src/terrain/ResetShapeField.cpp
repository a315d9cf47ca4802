#include "terrain/ResetShapeField.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/ISoundPlayer.h"
#include "core/SoundNames.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "terrain/DeformablePlatform.h"
#include "terrain/TerrainMath.h"
#include "terrain/TerrainPlayer.h"

namespace sq {

namespace {
// The rays start this far along the beam from its head (clear of the
// ground the head stands on).
constexpr float kRayStart = 15;
constexpr float kSideRayShare = 0.3f;  // of the width, when no side offset is given
constexpr float kFlashTime = 2;        // seconds the flash rests the oscillation
// The resting glow breathes between these alphas with this period.
constexpr float kGlowLow = 0.45f;
constexpr float kGlowHigh = 0.7f;
constexpr float kGlowPeriod = 1.6f;  // seconds
constexpr const char* kHeadName = "Reset Beam Head";
}  // namespace

void ResetShapeField::OnCreate() {
    if (PlatformMask == 0) PlatformMask = Layers::Mask({"Platform"});
    BuildGlow();
}

void ResetShapeField::OnFirstFrame() {
    Transform* head = GetTransform().Find(kHeadName);
    _headSprite = head;
    SetUpRays();
    rays = {};
    // The second child keeps unit world scale whatever the beam's size.
    if (GetTransform().ChildCount() > 1) {
        Transform* second = GetTransform().GetChild(1);
        second->SetParent(nullptr, true);
        second->SetLocalScale({1, 1, 1});
        second->SetParent(&GetTransform(), true);
    }
}

namespace {
// What the beam's volume answers: the blob passing through, and the
// deformable platforms it stands on (their leaving ends InsideResetBeam).
bool BeamMeets(const Collider& other) {
    return TerrainPlayer::IsPlayer(other.GetScene(), other) || other.GetObject().CompareTag("DeformablePlatform");
}
// While a blob stays in the beam it is unsquashed; a platform's staying asks nothing of it.
bool BeamStaysWith(const Collider& other) { return TerrainPlayer::IsPlayer(other.GetScene(), other); }
}  // namespace

void ResetShapeField::SetUpRays() {
    _collider = GetComponent<BoxCollider>();
    if (_collider && _collider->meetsOnly != &BeamMeets) {
        _collider->meetsOnly = &BeamMeets;
        _collider->staysOnly = &BeamStaysWith;
        _collider->ShapeChanged();
    }
    const Vec3 up = GetTransform().Up();
    const Vec3 head = _headSprite ? _headSprite->Position() : GetTransform().TransformPoint({0.5f, 0, 0});
    _rayBase = head + up;
    const Bounds b = _collider ? _collider->WorldBounds() : Bounds{};
    const int a = std::abs(terrain::RoundHalfEven(GetTransform().Rotation()));
    if (a == 90 || a == 270) {
        _height = b.Size().x;
        _width = b.Size().y;
    } else {
        _height = b.Size().y;
        _width = b.Size().x / 2;
    }
    if (DoSideRayChecks && !(SideRayWidth > 0)) SideRayWidth = kSideRayShare * _width;
}

void ResetShapeField::OnFrame() {
    const float dt = DeltaTime();
    const double time = GetTime().time;
    if (_flash > 0) _flash = std::max(0.0f, _flash - dt);
    if (!_glow) return;
    const float breathe = 0.5f + 0.5f * std::sin(static_cast<float>(time) * 2 * kPi / kGlowPeriod);
    const float rest = Lerp(kGlowLow, kGlowHigh, breathe);
    // A flash starts at full strength and sinks back to the breathing glow.
    const float alpha = _flash > 0 ? Lerp(rest, 1, _flash / kFlashTime) : rest;
    _glow->color = BeamColor.WithAlpha(alpha);
}

void ResetShapeField::OnAfterFrame() {
    if (ResetPlatforms) ResetPlatformsCheck();
}

void ResetShapeField::ResetPlatformsCheck() {
    // The rays run inside the beam's box: while nothing there changed and
    // the beam and its head stayed put, they would meet what they met last
    // frame, so that is used again.
    const uint64_t around = _collider ? GetEngine().GetPhysics().ChangesAround(*_collider) : 0;
    const uint64_t placed = std::max(GetTransform().Version(), _headSprite ? _headSprite->Version() : 0);
    const int count = DoSideRayChecks ? kRays : 1;
    bool same = _collider && around == _castAround && placed == _castPlaced && count == _castCount &&
                SideRayWidth == _castSideWidth && _height == _castHeight;
    // (With the count unchanged nothing met was removed, so the pointers are
    // good; one destroyed this frame is still there but no longer answers rays.)
    for (size_t i = 0; same && i < static_cast<size_t>(count); ++i) same = !_met[i] || _met[i]->IsActiveAndEnabled();
    if (same) {
        ApplyRays(count);
        return;
    }
    const Vec3 up = GetTransform().Up();
    const Vec3 right = GetTransform().Right();
    const Vec3 head = _headSprite ? _headSprite->Position() : GetTransform().TransformPoint({0.5f, 0, 0});
    _rayBase = head + up * kRayStart;
    const Vec3 bases[kRays] = {_rayBase, _rayBase - right * SideRayWidth, _rayBase + right * SideRayWidth};
    // Rays that leave the box are cast every frame: what they meet outside it is not watched.
    const Bounds box = _collider ? _collider->WorldBounds() : Bounds{};
    const Vec3 along = up * (_height - kRayStart);
    bool inside = _collider != nullptr;
    for (int i = 0; i < count; ++i)
        inside = inside && box.Contains(bases[i].xy()) && box.Contains((bases[i] + along).xy());
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        _met[i] = ShootRay(bases[i]);
        _metPlatform[i] = _met[i] ? DeformableOf(*_met[i]) : nullptr;
    }
    ApplyRays(count);
    _castAround = inside ? around : ~uint64_t{0};
    _castPlaced = placed;
    _castCount = count;
    _castSideWidth = SideRayWidth;
    _castHeight = _height;
}

void ResetShapeField::ApplyRays(int count) {
    for (size_t i = 0; i < static_cast<size_t>(count); ++i)
        if (DeformablePlatform* platform = _metPlatform[i].get()) {
            ReformPlatform(*platform);
            platform->InsideResetBeam = true;
        }
}

Collider* ResetShapeField::ShootRay(Vec3 pos) {
    Engine& engine = GetEngine();
    const float length = _height - kRayStart;
    if (!(length > 0)) return nullptr;
    QueryFilter filter;
    filter.layerMask = PlatformMask;
    filter.hitTriggers = false;
    const int n = engine.GetPhysics().Raycast(pos.xy(), GetTransform().Up().xy(), length, rays, filter);
    return n > 0 ? rays[0].collider : nullptr;
}

DeformablePlatform* ResetShapeField::DeformableOf(const Collider& met) {
    if (!met.GetObject().CompareTag("DeformablePlatform")) return nullptr;
    return met.GetObject().GetComponent<DeformablePlatform>();
}

void ResetShapeField::ReformPlatform(DeformablePlatform& dPlat) {
    if (dPlat.IsReforming() || !dPlat.Reform(false)) return;
    dPlat.FlashPlatform();
    ActivateBeam();
    // Through the music manager like every effect, so the sound setting silences it.
    if (ISoundPlayer* player = GetScene().Single<ISoundPlayer>()) player->PlaySound(sounds::Beam);
}

void ResetShapeField::ActivateBeam() { _flash = kFlashTime; }

void ResetShapeField::OnTriggerEnter(Collider& other) {
    if (TerrainPlayer::IsPlayer(GetScene(), other) && TerrainPlayer::IsSquashed(GetScene())) ActivateBeam();
}

void ResetShapeField::OnTriggerStay(Collider& other) {
    if (!TerrainPlayer::IsPlayer(GetScene(), other) || !TerrainPlayer::IsSquashed(GetScene())) return;
    TerrainPlayer::UnSquash(GetScene());
    TerrainPlayer::SetInResetShapeField(GetScene(), true);
}

void ResetShapeField::OnTriggerLeave(Collider& other) {
    if (other.GetObject().CompareTag("DeformablePlatform")) {
        if (auto* platform = other.GetObject().GetComponent<DeformablePlatform>()) platform->InsideResetBeam = false;
        return;
    }
    if (TerrainPlayer::IsPlayer(GetScene(), other)) TerrainPlayer::SetInResetShapeField(GetScene(), false);
}

void ResetShapeField::BuildGlow() {
    // The beam's light: a soft column across the beam's unit square,
    // brightest along its middle and at its head, fading toward its end.
    _glow = GetComponent<MeshRenderer>();
    if (!_glow) _glow = GetObject().AddComponent<MeshRenderer>();
    Mesh& m = _glow->mesh;
    m.Clear();
    constexpr int kRows = 8;
    const float across[5] = {0, 0.3f, 0.5f, 0.7f, 1};
    const float shade[5] = {0, 0.55f, 1, 0.55f, 0};
    for (int r = 0; r <= kRows; ++r) {
        const float v = static_cast<float>(r) / kRows;
        const float fade = 1 - 0.75f * v;
        for (int c = 0; c < 5; ++c) {
            m.vertices.push_back({across[c], v, 0});
            m.colors.push_back(Color(1, 1, 1, shade[c] * fade));
        }
    }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 4; ++c) {
            const int a = r * 5 + c, b = a + 1, d = a + 5, e = a + 6;
            m.triangles.insert(m.triangles.end(), {a, d, e, a, e, b});
        }
    if (_glow->sortingLayer == "Default") _glow->sortingLayer = "Foreground";
    _glow->color = BeamColor.WithAlpha(kGlowLow);
}

static const bool kResetShapeFieldRegistration = [] {
    ComponentType<ResetShapeField>("ResetShapeField")
        .Field("ResetShapeSoundEvent", &ResetShapeField::ResetShapeSoundEvent)
        .Field("ResetPlatforms", &ResetShapeField::ResetPlatforms)
        .Field("DoSideRayChecks", &ResetShapeField::DoSideRayChecks)
        .Field("SideRayWidth", &ResetShapeField::SideRayWidth)
        .Field("BeamColor", &ResetShapeField::BeamColor);
    FieldInfo mask;
    mask.name = "PlatformMask";
    mask.kind = FieldKind::StringList;
    // Written as layer names: ["Platform"].
    mask.set = [](Component& c, const FieldValue& v, std::string& error) {
        std::vector<std::string> names;
        if (!detail::AssignField(names, v, error)) return false;
        uint32_t bits = 0;
        for (const std::string& name : names) {
            const int layer = Layers::NameToLayer(name);
            if (layer < 0) {
                error = "unknown layer \"" + name + "\"";
                return false;
            }
            bits |= 1u << layer;
        }
        static_cast<ResetShapeField&>(c).PlatformMask = bits;
        return true;
    };
    ComponentRegistry::Get().FindMutable("ResetShapeField")->fields.push_back(std::move(mask));
    return true;
}();

}  // namespace sq
