#pragma once
// Shakes of a camera rig: swings of the view away from where it follows and
// back, each swing turning from the last by a little randomness and dying
// away over the shake. Several shakes may overlap; they add up. Every shake
// ends with the view exactly back where it would have been without it.
//
// The rig's CameraFollow advances the shakes in its step and applies their
// offset; a shake on a rig without one never moves anything.
#include <array>
#include <string_view>
#include <vector>

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class CameraShakePreset;

struct ShakeSettings {
    float Duration = 0.2f;    // seconds
    Vec2 Strength{10, 10};    // world units of the largest swing, per axis
    int Vibrato = 10;         // swings over the whole shake
    float Randomness = 0.5f;  // 0..1: how far each swing may turn off the reverse of the last
    float InitialAngle = 0;   // degrees: direction of the first swing (90 = up)
    Vec3 Rotation{};          // degrees of the largest roll (z)
    float Smoothness = 0;     // 0..1: sharp to round swings
};

class CameraShake : public Component {
public:
    // Raised just before every shake starts, whoever asked for it.
    Event<> ShakeStarting;

    // The scene's first active shaker; null when there is none.
    static CameraShake* Main(Scene& scene);

    // ---- operations ----
    // Bad values (not finite) are refused with a warning; a shake of no
    // duration or no strength and no roll does nothing.
    void Shake(const ShakeSettings& settings);
    void Shake(float duration, Vec2 strength, int vibrato, float randomness, float initialAngle, Vec3 rotation,
               float smoothness);
    // By number or by name in the rig's preset table; false (with a warning) when absent.
    bool ShakePreset(int index);
    bool ShakePreset(std::string_view name);
    void StopShaking();
    bool Shaking() const;
    int PresetCount() const;

    // Advances every running shake by dt seconds and gives their summed
    // offset (world units) and roll (degrees).
    void Advance(float dt, Vec2& offset, float& roll);

private:
    struct Running {
        ShakeSettings settings;
        float elapsed = 0;
        int swing = 0;        // index of the swing under way
        float angle = 0;      // its direction, degrees
        bool active = false;
    };
    // Shakes rarely overlap more than twice; a fifth replaces the oldest.
    static constexpr int kMaxShakes = 4;

    void CollectPresets() const;
    static ShakeSettings FromPreset(const CameraShakePreset& preset);
    float NextAngle(float angle, float randomness) const;

    std::array<Running, kMaxShakes> _running{};
    int _nextSlot = 0;
    mutable std::vector<CameraShakePreset*> _presets;
};

}  // namespace sq
