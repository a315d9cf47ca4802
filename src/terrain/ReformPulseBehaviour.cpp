#include "terrain/ReformPulseBehaviour.h"

#include <cmath>

#include "core/ISoundPlayer.h"
#include "platform/CameraShake.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/MeshShapes.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "terrain/DeformablePlatform.h"
#include "terrain/TerrainPlayer.h"

namespace sq {

namespace {
// A grounded blob fires the pulse from a little higher, clear of the floor.
constexpr float kGroundedLift = 15;
constexpr float kStartAlpha = 0.7f;
constexpr float kEndAlpha = 0.4f;
}  // namespace

void ReformPulseBehaviour::OnCreate() {
    if (Object* parent = GetObject().Parent()) _player = Weak<Object>(parent);
    BuildDisc();
}

void ReformPulseBehaviour::OnFirstFrame() {
    // A pulse placed on its own in a level rides on the player.
    if (!GetObject().Parent())
        if (Object* player = TerrainPlayer::GetObject(GetScene())) {
            GetTransform().SetParent(&player->GetTransform(), false);
            GetTransform().SetLocalPosition({0, 0, 0});
            _player = Weak<Object>(player);
        }
    _circleCollider = GetComponent<CircleCollider>();
    if (!_circleCollider) _circleCollider = GetObject().AddComponent<CircleCollider>();
    _circleCollider->isTrigger = true;
    // Radius 1 in the pulse's own space, so its scale is its radius.
    _circleCollider->SetRadius(1);
    GetTransform().SetLocalScale({0, 0, 1});
    _circleCollider->SetEnabled(false);
    SetColor(_essenceColor);
}

bool ReformPulseBehaviour::IsReformPulseValid() const {
    return CanReformPulse && TerrainPlayer::ResetButtonPressed(GetScene()) && _cooldownTimer <= 0 && TerrainPlayer::MayPulse(GetScene());
}

void ReformPulseBehaviour::OnFrame() {
    if (IsReformPulseValid()) Pulse();
}

void ReformPulseBehaviour::Pulse() {
    StartSequence(*this, StartPulse(), "pulse");
    // Through the music manager, which honours the sound setting; a scene
    // without one is silent.
    if (!pulseSound.empty())
        if (ISoundPlayer* sounds = GetScene().Single<ISoundPlayer>()) sounds->PlaySound(pulseSound, 1.0f);
}

Sequence ReformPulseBehaviour::CooldownTimer() {
    _cooldownTimer = PulseCooldownTime;
    while (_cooldownTimer > 0) {
        co_await NextFrame();
        _cooldownTimer -= DeltaTime();
    }
}

Sequence ReformPulseBehaviour::StartPulse() {
    // The cool-down starts with the pulse; it is a sequence of its own so a
    // restarted pulse does not reset it.
    _cooldownTimer = PulseCooldownTime;
    StartSequence(*this, CooldownTimer(), "cooldown");
    if (KillPlayer) {
        SetColor(_essenceColor);
        TerrainPlayer::Die(GetScene(), _essenceColor);
    }
    // The pulse restores shapes, the blob's too: in a level without a reset
    // beam it is the only way back from a squash.
    TerrainPlayer::UnSquash(GetScene());
    if (CameraShake* shake = CameraShake::Main(GetScene())) shake->Shake(0.5f, {5, 5}, 20, 0.8f, 0, {}, 0);
    Vec3 centre = TerrainPlayer::Present(GetScene()) ? TerrainPlayer::PlayerCenter(GetScene()) : GetTransform().Position();
    if (TerrainPlayer::Grounded(GetScene())) centre.y += kGroundedLift;
    GetTransform().SetParent(nullptr, true);
    GetTransform().SetPosition({centre.x, centre.y, GetTransform().Position().z});
    _pulsing = true;
    if (_circleCollider) _circleCollider->SetEnabled(true);
    co_await Tween(PulseTime, EaseType::ExpoOut, [this](float e) {
        const float r = Lerp(0, MaxRadius, e);
        GetTransform().SetLocalScale({r, r, 1});
        SetColor(_essenceColor.WithAlpha(Lerp(kStartAlpha, kEndAlpha, e)));
    });
    if (_circleCollider) _circleCollider->SetEnabled(false);
    GetTransform().SetLocalScale({0, 0, 1});
    _pulsing = false;
}

void ReformPulseBehaviour::OnTriggerEnter(Collider& other) {
    if (!other.GetObject().CompareTag("DeformablePlatform")) return;
    if (auto* platform = other.GetObject().GetComponent<DeformablePlatform>()) platform->Reform(true);
}

void ReformPulseBehaviour::SetColor(Color c) {
    if (_sprite) _sprite->color = c;
}

void ReformPulseBehaviour::BuildDisc() {
    // A ring of light around a faint disc, radius 1 (the object's scale is the radius).
    _sprite = GetComponent<MeshRenderer>();
    if (!_sprite) _sprite = GetObject().AddComponent<MeshRenderer>();
    _sprite->mesh.Clear();
    MeshShapes::FillCircle(_sprite->mesh, {0, 0}, 1, Color(1, 1, 1, 0.25f), 48);
    std::vector<Vec2> ring;
    for (int i = 0; i < 48; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 48;
        ring.push_back({0.95f * std::cos(a), 0.95f * std::sin(a)});
    }
    MeshShapes::Outline(_sprite->mesh, ring, 0.1f, true, Color::White());
    if (_sprite->sortingLayer == "Default") _sprite->sortingLayer = "Foreground";
}

static const auto kReformPulseBehaviourRegistration =
    ComponentType<ReformPulseBehaviour>("ReformPulseBehaviour")
        .Field("CanReformPulse", &ReformPulseBehaviour::CanReformPulse)
        .Field("MaxRadius", &ReformPulseBehaviour::MaxRadius)
        .Field("PulseTime", &ReformPulseBehaviour::PulseTime)
        .Field("PulseCooldownTime", &ReformPulseBehaviour::PulseCooldownTime)
        .Field("KillPlayer", &ReformPulseBehaviour::KillPlayer)
        .Field("PulseSound", &ReformPulseBehaviour::PulseSound)
        .Field("_essenceColor", &ReformPulseBehaviour::_essenceColor)
        .Field("pulseSound", &ReformPulseBehaviour::pulseSound);

}  // namespace sq
