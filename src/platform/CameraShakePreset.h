#pragma once
// One named shake of the camera rig's preset table. Presets sit on the rig's
// object or its children; their order (self first, then children depth
// first) gives their numbers, starting at 0.
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class CameraShakePreset : public Component {
public:
    std::string PresetName;         // "OffsetDown", "OffsetUp", ...
    float Duration = 0.2f;          // seconds
    Vec2 Strength{10, 10};          // world units of the largest swing, per axis
    int Vibrato = 10;               // swings over the whole shake
    float Randomness = 0.5f;        // 0: every swing reverses the last; 1: up to 90 degrees off
    float InitialAngle = 0;         // degrees, direction of the first swing (0 = right, 90 = up)
    Vec3 Rotation{};                // degrees of the largest roll (z is used)
    float Smoothness = 0;           // 0: sharp swings, 1: round ones
};

}  // namespace sq
