/*
 * Rebuilds a laser beam once a frame and turns one ray cast into everything seen and felt of it.
 * OnCreate makes the child objects, OnFirstFrame fixes the scale, builds the meshes and makes the
 * first cast, and OnAfterFrame then goes through EnsureCast, which a following laser may already
 * have called in the same frame. Cast stores direction, hit and length first, because StretchBeam,
 * HitPoint and the spark all read those fields. Mesh shapes change only through SetColors; from
 * frame to frame the beam is stretched by its transform alone.
 */
#include "mechanisms/Laser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/IPassenger.h"
#include "core/ISoundPlayer.h"
#include "core/SoundNames.h"
#include "mechanisms/ComponentDisabler.h"
#include "mechanisms/GlowShapes.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/MeshShapes.h"
#include "platform/ParticleSystem.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {

namespace {

// Children are looked up by these names, so one that already exists under the laser is used
// instead of a new one.
constexpr const char* kBeamName = "LaserBeamGlow";
constexpr const char* kSparkName = "Spark";
constexpr const char* kRightName = "Right Collider";
constexpr const char* kLeftName = "Left Collider";
// The housing the beam comes out of, in world units.
constexpr float kHousingHalfWidth = 15;
constexpr float kHousingHeight = 16;
constexpr float kLensRadius = 6;
constexpr Color kHousingColor{0.22f, 0.2f, 0.32f, 1};
// The spark: a glow this wide, throwing small bright dots.
constexpr float kSparkGlowRadius = 18;

// Returns the first direct child with this name, or makes it. Deeper descendants are not searched.
Object* ChildNamed(Object& parent, const char* name) {
    for (Object* c : parent.Children())
        if (c->Name() == name) return c;
    return parent.GetScene().CreateObject(name, &parent);
}

// The side boxes feel only the blob: everything else lying in the beam's
// way would pair with them for nothing.
bool BoxMeets(const Collider& other) { return IPassenger::Of(&other) != nullptr; }

}  // namespace

// ---- engine calls ----

void Laser::OnCreate() {
    Object& self = GetObject();
    _emitter = self.GetComponent<MeshRenderer>();
    if (!_emitter) _emitter = self.AddComponent<MeshRenderer>();
    // "Default" counts as not chosen and becomes Foreground; any other layer is kept. The beam and
    // the sparks copy the layer afterwards, so this has to come first.
    if (_emitter->sortingLayer == "Default") _emitter->sortingLayer = "Foreground";
    _beam = ChildNamed(self, kBeamName)->AddComponent<MeshRenderer>();
    _beam->sortingLayer = _emitter->sortingLayer;
    // One below the emitter, so the housing is drawn over the beam; the sparks go one above it.
    _beam->sortingOrder = _emitter->sortingOrder - 1;
    _particleSystem = ChildNamed(self, kSparkName);
    _particleSystem->AddComponent<MeshRenderer>()->sortingLayer = _emitter->sortingLayer;
    Object* sparks = ChildNamed(*_particleSystem, "Sparks");
    _sparks = sparks->AddComponent<ParticleSystem>();
    _sparks->sortingLayer = _emitter->sortingLayer;
    _sparks->sortingOrder = _emitter->sortingOrder + 1;
    _sparks->Rate = 36;
    _sparks->LifeTimeMin = 0.15f;
    _sparks->LifeTimeMax = 0.35f;
    _sparks->SpeedMin = 60;
    _sparks->SpeedMax = 160;
    _sparks->Spread = 180;
    _sparks->SizeMin = 3;
    _sparks->SizeMax = 6;
    _sparks->Drag = 2;
    _sparks->AlphaOverLife = {1, 0.8f, 0};
    _sparks->SizeOverLife = {1, 0.6f};
    _sparks->MaxParticles = 24;
    // The boxes must exist before OnFirstFrame, which hands them to the disabler and whose first
    // cast resizes them.
    BuildColliders();
}

void Laser::OnFirstFrame() {
    // Meshes and boxes are sized in local units, and dividing by this factor cancels the emitter's
    // scale. A mirrored emitter has a negative x, hence the absolute value, and a zero falls back
    // to 1 so that nothing divides by zero. It is read once and from x only, yet also used for
    // lengths along y, so it suits an evenly scaled emitter.
    const float sx = std::fabs(GetTransform().LossyScale().x);
    scale = sx > 0 ? sx : 1;
    // Needs the scale set just above. The disabler follows before the cast, so that the first cast
    // can already give it an area to watch.
    SetColors();
    _disabler = ComponentDisabler::AddComponent(GetObject(), {this, _rightBoxCollider, _leftBoxCollider, _sparks});
    Cast();
}

void Laser::OnAfterFrame() { EnsureCast(); }

void Laser::EnsureCast() {
    // _castFrame starts at the largest 64-bit value, so the first call does not mistake itself for
    // a repeat.
    if (_castFrame == GetTime().frameCount) return;
    Cast();
}

// ---- the beam ----

Vec3 Laser::BeamStart() const { return GetTransform().Position() + _laserDirection * LaserOffset; }

// Until OnFirstFrame has made the disabler, the laser counts as on screen.
bool Laser::OnScreen() const { return !_disabler || _disabler->OnScreen(); }

void Laser::Cast() {
    // Marked before the leader is asked: if two lasers follow each other, the second request
    // returns at once instead of recursing for ever, and reads the length of the cast before.
    _castFrame = GetTime().frameCount;
    // Up turned by the emitter's rotation: a laser turned 90 degrees shoots along -x.
    _laserDirection = GetTransform().Up();
    float reach = LASER_LENGTH;
    if (_leader && _leader != this) {
        _leader->EnsureCast();
        // With a leader stopped after 300 units and a LASER_LENGTH of 2000, this beam looks no
        // farther than 300.
        reach = std::min(reach, _leader->Length());
    }
    const Vec3 start = BeamStart();
    QueryFilter filter;
    filter.layerMask = LaserBlockerLayers;
    filter.hitTriggers = false;
    const int hits = GetScene().GetEngine().GetPhysics().Raycast(
        {start.x, start.y}, {_laserDirection.x, _laserDirection.y}, reach, _rayArray, filter);
    // Without a hit this is an empty RayHit, so the slot's contents from an earlier cast are not
    // read.
    const RayHit hit = hits > 0 ? _rayArray[0] : RayHit{};
    _hasHit = hits > 0;
    _blocker = hit.collider;
    // With nothing hit the length is the reach, which puts HitPoint at the beam's far end.
    _length = _hasHit ? hit.distance : reach;

    // StretchBeam reads _hasHit and HitPoint reads _length, so both must be up to date by now.
    StretchBeam(_length);
    const Vec3 end = HitPoint();
    PlaceSpark(HasHit(), end);

    bool hitPlayer = false;
    if (hit && hit.collider->GetObject().CompareTag("Player"))
        if (IPassenger* player = IPassenger::Of(hit.collider)) {
            hitPlayer = true;
            // Asked every frame of contact; the player dies once.
            player->Die(PlayerCrystalizeColor);
            // _hitPlayer still holds the previous cast's answer here, so the sound plays on the
            // first cast of a contact and again only after a cast that missed the player.
            if (!_hitPlayer)
                if (ISoundPlayer* sounds = GetScene().Single<ISoundPlayer>())
                    sounds->PlaySound(sounds::Laser, GeneralVolume);
        }
    _hitPlayer = hitPlayer;

    if (_disabler) {
        // The beam may point left or down, so the corners are sorted on each axis. The margin, 14
        // + 10 = 24 units by default, gives an upright beam's zero-width box some width and takes
        // in the emitter, which lies LaserOffset behind the start.
        Bounds area{{std::min(start.x, end.x), std::min(start.y, end.y)},
                    {std::max(start.x, end.x), std::max(start.y, end.y)}};
        area.Expand(BeamWidth + LaserOffset);
        _disabler->Watch(area);
    }
}

void Laser::StretchBeam(float length) {
    // The glow band is one unit long in its own frame: its scale is the beam.
    Transform& t = _beam->GetTransform();
    // World lengths become the child's local ones: at scale 2 an offset of 10 is written as 5. The
    // tiny minimum length below keeps the y scale from becoming zero when the hit is right at the
    // start.
    t.SetLocalPosition({0, LaserOffset / scale, 0});
    t.SetLocalScale({1, std::max(length, 1e-3f) / scale, 1});

    // Side boxes: from behind the emitter to the hit (the whole length when
    // nothing is hit, and then only the right one).
    if (_hasHit) {
        // A length of 300 at scale 1 gives d = 330 and a centre at 165 - 30 = 135, so the box runs
        // from 30 behind the emitter to 300 ahead of it.
        const float d = length / scale + kBoxBack;
        // The colliders are reshaped only when the height changes; a beam with a steady end leaves
        // them alone. The initial -1 makes the first call go through.
        if (d != _boxHeight) {
            _boxHeight = d;
            _rightBoxCollider->SetSize({kBoxWidth, d});
            _rightBoxCollider->SetOffset({kBoxSide, d / 2 - kBoxBack});
            _leftBoxCollider->SetSize({kBoxWidth, d});
            _leftBoxCollider->SetOffset({-kBoxSide, d / 2 - kBoxBack});
        }
    } else {
        const float d = LASER_LENGTH + kBoxSide;
        if (d != _boxHeight) {
            _boxHeight = d;
            _rightBoxCollider->SetSize({kBoxWidth, d});
            _rightBoxCollider->SetOffset({kBoxSide, d / 2});
        }
    }
}

void Laser::PlaceSpark(bool on, Vec3 at) {
    // The spark keeps its own depth and takes only x and y from the hit.
    if (on) _particleSystem->GetTransform().SetPosition({at.x, at.y, kSparkDepth});
    if (on == _sparkOn) return;
    _sparkOn = on;
    _particleSystem->SetActive(on);
}

// ---- look ----

void Laser::SetColors() {
    // The colour is built into the meshes, so a later change of PlayerCrystalizeColor shows only
    // once this has run again.
    BuildEmitter();
    BuildBeam();
    BuildSpark();
}

void Laser::BuildEmitter() {
    // A dark rounded housing with the beam's colour glowing in its lens.
    Mesh& m = _emitter->mesh;
    m.Clear();
    // Cancels the emitter's scale: at scale 2 the half width of 15 is built as 7.5 and appears as
    // 15.
    const float s = 1 / scale;
    // The origin sits inside the housing, 9.6 units above its bottom and 6.4 below its top. The
    // lens is centred on that top edge.
    const Bounds body{{-kHousingHalfWidth * s, -kHousingHeight * 0.6f * s},
                      {kHousingHalfWidth * s, kHousingHeight * 0.4f * s}};
    glow::AppendSoftRect(m, body, 6 * s, 2 * s, kHousingColor);
    const Color c = PlayerCrystalizeColor;
    glow::AppendDisc(m, {0, kHousingHeight * 0.4f * s}, (kLensRadius + 10) * s, c.WithAlpha(0.55f), c.WithAlpha(0));
    MeshShapes::FillCircle(m, {0, kHousingHeight * 0.4f * s}, kLensRadius * s, c, 20);
    MeshShapes::FillCircle(m, {0, kHousingHeight * 0.4f * s}, kLensRadius * 0.45f * s, Color{1, 1, 1, 0.9f}, 12);
}

void Laser::BuildBeam() {
    Mesh& m = _beam->mesh;
    m.Clear();
    // Built around the beam's middle line, hence half the width: 7 units to each side by default.
    // The length is left to StretchBeam, so a moving end needs no new mesh.
    glow::AppendBeam(m, BeamWidth * 0.5f, PlayerCrystalizeColor);
}

void Laser::BuildSpark() {
    // OnCreate added this renderer, so it is used without a test.
    auto* glowRenderer = _particleSystem->GetComponent<MeshRenderer>();
    Mesh& m = glowRenderer->mesh;
    m.Clear();
    const float s = 1 / scale;
    const Color c = PlayerCrystalizeColor;
    glow::AppendDisc(m, {0, 0}, kSparkGlowRadius * s, c.WithAlpha(0.8f), c.WithAlpha(0));
    glow::AppendDisc(m, {0, 0}, kSparkGlowRadius * 0.4f * s, Color{1, 1, 1, 0.95f}, c.WithAlpha(0.2f));
    // The dots start white and turn to the laser's colour as they age.
    _sparks->SetStartColor(Color{1, 1, 1, 1});
    _sparks->EndColor = c;
}

void Laser::BuildColliders() {
    auto box = [&](const char* name) {
        Object* child = ChildNamed(GetObject(), name);
        child->SetLayer(Layers::NameToLayer("Trigger"));
        // A box already on the child is kept, but is still made a trigger and limited to the blob.
        auto* collider = child->GetComponent<BoxCollider>();
        if (!collider) collider = child->AddComponent<BoxCollider>();
        collider->isTrigger = true;
        collider->meetsOnly = &BoxMeets;
        collider->ShapeChanged();
        return collider;
    };
    _rightBoxCollider = box(kRightName);
    _leftBoxCollider = box(kLeftName);
}

void Laser::DumpState(StateDump& root) const {
    StateDump entry = root.Append("mechanisms");
    entry.Set("name", GetObject().Name());
    entry.Set("kind", "Laser");
    entry.Set("position", GetTransform().Position());
    entry.Set("velocity", Vec3{});
    // Off screen outranks a hit, so "off" can stand beside the length and end of the last cast.
    entry.Set("state", !OnScreen() ? "off" : HasHit() ? "blocked" : "open");
    entry.Set("length", _length);
    entry.Set("end", HitPoint());
    const Collider* blocker = Blocker();
    // Blocker goes through a weak reference, so a collider destroyed since the cast gives an empty
    // name here.
    entry.Set("blocker", blocker ? std::string_view(blocker->GetObject().Name()) : std::string_view());
}

namespace {
// A beam longer than any level is wide only makes the ray's box huge.
constexpr float kLongestBeam = 100000;  // units
// Makes a check that returns an empty string for an accepted value and a message otherwise. Both
// ends are allowed: Within(0, 1000) takes 0 and 1000 but not -1. NaN fails both comparisons and is
// turned down too.
auto Within(float lo, float hi) {
    return [lo, hi](float v) -> std::string {
        if (v >= lo && v <= hi) return {};
        char text[64];
        std::snprintf(text, sizeof text, "must lie between %g and %g", lo, hi);
        return text;
    };
}
}  // namespace

// The three sound names are registered although no code here plays them, so levels that carry them
// still find their fields.
static const auto kLaserRegistration = ComponentType<Laser>("Laser")
                                           .LayerMaskField("LaserBlockerLayers", &Laser::LaserBlockerLayers)
                                           .Field("PlayerCrystalizeColor", &Laser::PlayerCrystalizeColor)
                                           .Field("LaserOffset", &Laser::LaserOffset, Within(0, kLongestBeam))
                                           .Field("LASER_LENGTH", &Laser::LASER_LENGTH, Within(0, kLongestBeam))
                                           .Field("BeamWidth", &Laser::BeamWidth, Within(0, 1000))
                                           .Field("LaserGeneralSound", &Laser::LaserGeneralSound)
                                           .Field("LaserHitLaserSound", &Laser::LaserHitLaserSound)
                                           .Field("LaserHitPlatformSound", &Laser::LaserHitPlatformSound)
                                           .Field("GeneralVolume", &Laser::GeneralVolume);

}  // namespace sq
