/*
 * Turns shake requests into a per-frame view offset and roll. Shake checks and limits the
 * settings, then puts them in one of a fixed set of slots; Advance moves the active slots on, sums
 * their swings and frees those that have run out. Preset calls look up a component under this
 * object and go through the same Shake, so they get the same checks.
 */
#include "platform/CameraShake.h"

#include <cmath>
#include <string>

#include "platform/CameraShakePreset.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace sq {
namespace {

// Beyond this many swings a shake is noise at any frame rate; the cap keeps
// a typo from making every frame walk millions of swings.
constexpr int kMaxVibrato = 1000;
// A swing may turn this far off the straight reverse at randomness 1.
constexpr float kMaxTurnDegrees = 90;

// NaN must be caught here, since it would slip past the later "Duration <= 0" test. Vibrato is an
// integer and needs no check.
bool Finite(const ShakeSettings& s) {
    return std::isfinite(s.Duration) && IsFinite(s.Strength) && std::isfinite(s.Randomness) &&
           std::isfinite(s.InitialAngle) && IsFinite(s.Rotation) && std::isfinite(s.Smoothness);
}

// 0 at the start and end of a swing, 1 in its middle.
float SwingShape(float s, float smoothness) {
    // Sharp is a triangle, round a half sine, and smoothness mixes them: at s = 0.25 they give 0.5
    // and about 0.71.
    const float sharp = 1 - std::fabs(2 * s - 1);
    const float round = std::sin(kPi * s);
    return Lerp(sharp, round, smoothness);
}

}  // namespace

CameraShake* CameraShake::Main(Scene& scene) { return scene.First<CameraShake>(); }

void CameraShake::Shake(float duration, Vec2 strength, int vibrato, float randomness, float initialAngle,
                        Vec3 rotation, float smoothness) {
    Shake(ShakeSettings{duration, strength, vibrato, randomness, initialAngle, rotation, smoothness});
}

void CameraShake::Shake(const ShakeSettings& requested) {
    if (!Finite(requested)) {
        Log::Warning("camera shake on " + GetObject().Name() + " refused: a value is not a finite number");
        return;
    }
    // Only the z part of Rotation counts; a request with just x or y set starts nothing and raises
    // no event.
    const bool moves = requested.Strength.x != 0 || requested.Strength.y != 0 || requested.Rotation.z != 0;
    if (requested.Duration <= 0 || !moves) return;

    ShakeStarting.Raise();

    ShakeSettings s = requested;
    // At least one swing, because Advance divides by Vibrato.
    s.Vibrato = s.Vibrato < 1 ? 1 : (s.Vibrato > kMaxVibrato ? kMaxVibrato : s.Vibrato);
    s.Randomness = Clamp01(s.Randomness);
    s.Smoothness = Clamp01(s.Smoothness);

    int slot = -1;
    for (int i = 0; i < kMaxShakes; ++i)
        if (!_running[i].active) {
            slot = i;
            break;
        }
    // With all slots busy, a running shake is cut off; repeated overflows take slots 0, 1, 2, 3
    // and then 0 again.
    if (slot < 0) {
        slot = _nextSlot;
        _nextSlot = (_nextSlot + 1) % kMaxShakes;
    }
    _running[slot] = Running{s, 0, 0, s.InitialAngle, true};
}

bool CameraShake::ShakePreset(int index) {
    // The table is rebuilt on each lookup, so the index is checked against the presets present now
    // and no pointer from an earlier call is used.
    CollectPresets();
    if (index < 0 || index >= static_cast<int>(_presets.size())) {
        Log::Warning("camera shake on " + GetObject().Name() + ": no preset number " + std::to_string(index) + " (" +
                     std::to_string(_presets.size()) + " presets)");
        return false;
    }
    Shake(FromPreset(*_presets[index]));
    return true;
}

bool CameraShake::ShakePreset(std::string_view name) {
    CollectPresets();
    for (const CameraShakePreset* p : _presets)
        if (p->PresetName == name) {
            Shake(FromPreset(*p));
            return true;
        }
    Log::Warning("camera shake on " + GetObject().Name() + ": no preset named \"" + std::string(name) + "\"");
    return false;
}

void CameraShake::StopShaking() {
    for (Running& r : _running) r.active = false;
}

bool CameraShake::Shaking() const {
    for (const Running& r : _running)
        if (r.active) return true;
    return false;
}

int CameraShake::PresetCount() const {
    CollectPresets();
    return static_cast<int>(_presets.size());
}

// For Duration 0.2 and Vibrato 10 a swing lasts 0.02 s. At 0.05 s elapsed, along is 2.5: swing 2,
// halfway through, with fade 0.8 and shape 1, so the offset is 0.8 of Strength along the current
// angle.
void CameraShake::Advance(float dt, Vec2& offset, float& roll) {
    offset = {};
    roll = 0;
    // A bad step counts as 0: the shakes hold their place but still give their current offset.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    for (Running& r : _running) {
        if (!r.active) continue;
        r.elapsed += dt;
        const ShakeSettings& s = r.settings;
        if (r.elapsed >= s.Duration) {
            r.active = false;  // ends exactly at rest: no leftover offset
            continue;
        }
        const float swingLength = s.Duration / static_cast<float>(s.Vibrato);
        const float along = r.elapsed / swingLength;
        int swing = static_cast<int>(along);
        // Rounding in the division could reach Vibrato just before the end; the cap keeps the last
        // swing's fade above 0.
        if (swing >= s.Vibrato) swing = s.Vibrato - 1;
        // Walk every swing passed since the last frame, so a long frame
        // draws the same directions as short ones would.
        while (r.swing < swing) {
            r.angle = NextAngle(r.angle, s.Randomness);
            ++r.swing;
        }
        const float fade = 1 - static_cast<float>(swing) / static_cast<float>(s.Vibrato);
        const float amount = fade * SwingShape(Clamp01(along - static_cast<float>(swing)), s.Smoothness);
        const float radians = r.angle * kDeg2Rad;
        offset += Vec2{std::cos(radians) * s.Strength.x, std::sin(radians) * s.Strength.y} * amount;
        // Roll takes its direction from the swing's parity, so it alternates strictly whatever the
        // randomness.
        roll += s.Rotation.z * amount * (swing % 2 == 0 ? 1.0f : -1.0f);
    }
}

void CameraShake::CollectPresets() const {
    _presets.clear();
    GetObject().GetComponentsInChildren(_presets, true);
}

ShakeSettings CameraShake::FromPreset(const CameraShakePreset& p) {
    return ShakeSettings{p.Duration, p.Strength, p.Vibrato, p.Randomness, p.InitialAngle, p.Rotation, p.Smoothness};
}

// Randomness 0.5 gives a turn between 135 and 225 degrees; at 0 it is exactly 180 and no random
// number is drawn. The fmod keeps the angle from growing over many swings.
float CameraShake::NextAngle(float angle, float randomness) const {
    float turn = 180;
    if (randomness > 0) {
        const float r = GetEngine().GetRandom().Range(-1.0f, 1.0f);
        turn += r * randomness * kMaxTurnDegrees;
    }
    return std::fmod(angle + turn, 360.0f);
}

static const auto kCameraShakeType = ComponentType<CameraShake>("CameraShake");

}  // namespace sq
