#include "mechanisms/AirPlatform.h"

#include <algorithm>
#include <cmath>

#include "core/ISoundPlayer.h"
#include "core/SoundNames.h"
#include "mechanisms/ComponentDisabler.h"
#include "mechanisms/GlowShapes.h"
#include "mechanisms/PlatformFields.h"
#include "platform/Collider.h"
#include "platform/MeshShapes.h"
#include "platform/ParticleSystem.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {

namespace {

constexpr const char* kStreamName = "Stream";
// The area's own light: faint while blowing, fainter still when off.
constexpr float kAreaAlphaOn = 0.16f;
constexpr float kAreaAlphaOff = 0.05f;
// The vent's mouth at the upstream edge, world units thick.
constexpr float kMouthThickness = 26;
constexpr Color kMouthColor{0.38f, 0.4f, 0.54f, 1};
// Particles per second per unit across the stream.
constexpr float kStreamDensity = 0.25f;
constexpr float kVentVolume = 0.5f;

}  // namespace

void AirPlatform::OnCreate() {
    Platform::OnCreate();
    Type = PlatformType::AIR;
    // The blob feels the vent through its trigger; its movement rays must
    // never take the area for a wall.
    GetObject().SetLayer(Layers::NameToLayer("Trigger"));
    auto* box = GetComponent<BoxCollider>();
    if (!box) box = GetObject().AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->SetSize({1, 1});
    box->SetOffset({0.5f, 0.5f});
    _collider = box;
}

void AirPlatform::OnFirstFrame() {
    Platform::OnFirstFrame();
    Type = PlatformType::AIR;
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
    BuildLook();
    if (_startOn) TurnOn();
    else ShowArea(false);
}

void AirPlatform::SetIsOn(bool on) { on ? TurnOn() : TurnOff(); }

void AirPlatform::TurnOn() {
    const bool was = _isOn;
    _isOn = true;
    SpawnStream();
    ShowArea(true);
    if (!was)
        if (ISoundPlayer* sounds = GetScene().Single<ISoundPlayer>()) sounds->PlaySound(sounds::Vent, kVentVolume);
}

void AirPlatform::TurnOff() {
    _isOn = false;
    RemoveStream();
    ShowArea(false);
}

void AirPlatform::TurnOnOff() { _isOn ? TurnOff() : TurnOn(); }

bool AirPlatform::ReceiveMessage(std::string_view message) {
    if (message == "TurnOn") TurnOn();
    else if (message == "TurnOff") TurnOff();
    else if (message == "TurnOnOff") TurnOnOff();
    else return false;
    return true;
}

void AirPlatform::Reset() { SetIsOn(_startOn); }

void AirPlatform::SpawnStream() {
    const Vec3 s = GetTransform().LocalScale();
    if (!_stream) {
        _stream = GetScene().CreateObject(kStreamName, &GetObject());
        _partSys = _stream->AddComponent<ParticleSystem>();
        _partSys->PlayOnCreate = false;
        _partSys->sortingLayer = "Foreground";
        _partSys->Shape = EmitShape::Edge;
        _partSys->Spread = 0;  // the air flows straight along the blow
        _partSys->SizeMin = 3;
        _partSys->SizeMax = 7;
        _partSys->AlphaOverLife = {0, 0.9f, 0.8f, 0.5f, 0};
        _partSys->SizeOverLife = {0.6f, 1, 1.2f};
        _partSys->StartColor = StreamColor;
        _partSys->EndColor = StreamColor;
        _partSys->MaxParticles = 240;
        // Off screen the stream stands still: nobody sees the air flow.
        if (ComponentDisabler* culler = ComponentDisabler::AddComponent(GetObject(), {_partSys})) {
            const Vec3 p = GetTransform().Position(), s0 = GetTransform().LossyScale();
            culler->Watch({{std::min(p.x, p.x + s0.x), std::min(p.y, p.y + s0.y)},
                           {std::max(p.x, p.x + s0.x), std::max(p.y, p.y + s0.y)}});
        }
    }
    // The stream's own frame: world-sized, its up along the blow, at the
    // middle of the upstream edge.
    const float w = std::fabs(s.x) > 0 ? std::fabs(s.x) : 1, h = std::fabs(s.y) > 0 ? std::fabs(s.y) : 1;
    Transform& t = _stream->GetTransform();
    t.SetLocalScale({1 / w, 1 / h, 1});
    Vec3 at{0, 0, 0};
    float across = 0, area = 0;
    if (Horizontal()) {
        at = {BlowDirection.x < 0 ? 1.0f : 0.0f, 0.5f, 0};
        across = h;
        area = w;
    } else if (Vertical()) {
        at = {0.5f, BlowDirection.y < 0 ? 1.0f : 0.0f, 0};
        across = w;
        area = h;
    }
    t.SetLocalPosition(at);
    const Vec2 dir = BlowDirection.Normalized();
    t.SetLocalRotation(dir.x == 0 && dir.y == 0 ? 0 : std::atan2(dir.y, dir.x) / kDeg2Rad - 90);

    _particleSpeed = AccelerationStepRange.y * ParticleSpeedModifier;
    _particleLifetime = _particleSpeed > 0 ? area / _particleSpeed : 0;
    _partSys->BoxSize = {across, 1};
    _partSys->Direction = 90;
    _partSys->SpeedMin = _partSys->SpeedMax = _particleSpeed;
    _partSys->LifeTimeMin = _partSys->LifeTimeMax = _particleLifetime;
    _partSys->Rate = across * kStreamDensity;
    if (!_partSys->Emitting()) _partSys->Play();
}

void AirPlatform::RemoveStream() {
    // The air in the area blows out; nothing new comes in.
    if (_partSys) _partSys->Stop();
}

void AirPlatform::BuildLook() {
    _area = GetComponent<MeshRenderer>();
    if (!_area) _area = GetObject().AddComponent<MeshRenderer>();
    if (_area->sortingLayer == "Default") _area->sortingLayer = "Background";
    Mesh& m = _area->mesh;
    m.Clear();
    // The area in its unit square: a soft column of air brightest at the
    // mouth and fading downstream, and the mouth itself across the upstream edge.
    const Vec3 s = GetTransform().LocalScale();
    const float w = std::fabs(s.x) > 0 ? std::fabs(s.x) : 1, h = std::fabs(s.y) > 0 ? std::fabs(s.y) : 1;
    auto corner = [&](float along, float acrossT) -> Vec3 {
        // along 0 at the mouth, 1 downstream; across 0..1
        if (Horizontal()) return {BlowDirection.x < 0 ? 1 - along : along, acrossT, 0};
        return {acrossT, BlowDirection.y < 0 ? 1 - along : along, 0};
    };
    const Color air{1, 1, 1, 1};
    constexpr int kRows = 6;
    const float acrossStops[4] = {0, 0.15f, 0.85f, 1};
    const float acrossShade[4] = {0, 1, 1, 0};
    for (int r = 0; r <= kRows; ++r) {
        const float along = static_cast<float>(r) / kRows;
        for (int c = 0; c < 4; ++c) {
            m.vertices.push_back(corner(along, acrossStops[c]));
            m.colors.push_back(air.WithAlpha(acrossShade[c] * (1 - 0.8f * along)));
        }
    }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 3; ++c) {
            const int a = r * 4 + c, b = a + 1, d = a + 4, e = d + 1;
            m.triangles.insert(m.triangles.end(), {a, d, e, a, e, b});
        }
    BuildMouth(w, h);
}

void AirPlatform::BuildMouth(float w, float h) {
    // The mouth lives on a child at world scale, so its corners stay round
    // whatever the vent's size: a dark rounded grille across the upstream
    // edge with a light rim and slats along the blow.
    Object* mouth = GetScene().CreateObject("Mouth", &GetObject());
    // Turned a quarter, its axes meet the vent's scale the other way round.
    mouth->GetTransform().SetLocalScale(Horizontal() ? Vec3{1 / h, 1 / w, 1} : Vec3{1 / w, 1 / h, 1});
    auto* r = mouth->AddComponent<MeshRenderer>();
    r->sortingLayer = "Foreground";
    const bool horizontal = Horizontal();
    const float across = horizontal ? h : w;
    // In the mouth's frame: x across the vent, y from the upstream edge inward.
    const Bounds body{{-kMouthThickness * 0.2f, -kMouthThickness * 0.5f},
                      {across + kMouthThickness * 0.2f, kMouthThickness * 0.5f}};
    glow::AppendSoftRect(r->mesh, body, kMouthThickness * 0.45f, 3, kMouthColor);
    const Bounds lip{{body.min.x + 3, kMouthThickness * 0.5f - 4}, {body.max.x - 3, kMouthThickness * 0.5f - 1}};
    MeshShapes::FillRoundedRect(r->mesh, lip, 1.5f, StreamColor.WithAlpha(0.9f));
    for (float x = 16; x < across - 8; x += 24)
        MeshShapes::FillRoundedRect(r->mesh, {{x - 2, -kMouthThickness * 0.3f}, {x + 2, kMouthThickness * 0.3f}}, 2,
                                    Color{0.1f, 0.11f, 0.16f, 1});
    while (r->mesh.colors.size() < r->mesh.vertices.size()) r->mesh.colors.push_back(Color::White());
    // Turned and placed so the grille's inner side faces downstream.
    Transform& t = mouth->GetTransform();
    if (horizontal) {
        const bool left = BlowDirection.x < 0;
        t.SetLocalPosition({left ? 1.0f : 0.0f, left ? 0.0f : 1.0f, 0});
        t.SetLocalRotation(left ? 90.0f : -90.0f);
    } else {
        const bool down = BlowDirection.y < 0;
        t.SetLocalPosition({down ? 1.0f : 0.0f, down ? 1.0f : 0.0f, 0});
        t.SetLocalRotation(down ? 180.0f : 0.0f);
    }
}

void AirPlatform::ShowArea(bool on) {
    if (_area) _area->color = StreamColor.WithAlpha(on ? kAreaAlphaOn : kAreaAlphaOff);
}

void AirPlatform::DumpState(StateDump& root) const {
    StateDump entry = root.Append("mechanisms");
    entry.Set("name", GetObject().Name());
    entry.Set("kind", "AirPlatform");
    entry.Set("position", GetTransform().Position());
    entry.Set("velocity", Vec3{});
    entry.Set("state", _isOn ? "on" : "off");
    entry.Set("particles", _partSys ? _partSys->ParticleCount() : 0);
}

static const bool kAirPlatformRegistration = [] {
    ComponentType<AirPlatform> type("AirPlatform");
    PlatformFields(type)
        .Field("_startOn", &AirPlatform::_startOn)
        .Field("BlowDirection", &AirPlatform::BlowDirection)
        .Field("AccelerationStepRange", &AirPlatform::AccelerationStepRange)
        .Field("MaxSpeedInArea", &AirPlatform::MaxSpeedInArea)
        .Field("TurnOffGravityInsideArea", &AirPlatform::TurnOffGravityInsideArea)
        .Field("ParticleStream", &AirPlatform::ParticleStream)
        .Field("ParticleSpeedModifier", &AirPlatform::ParticleSpeedModifier)
        .Field("StreamColor", &AirPlatform::StreamColor);
    return true;
}();

}  // namespace sq
