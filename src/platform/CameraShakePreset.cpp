/*
 * Registers the shake preset component and its fields by name; the component only holds values,
 * which CameraShake copies into a ShakeSettings when the preset is played.
 */
#include "platform/CameraShakePreset.h"

#include "platform/Registry.h"

namespace sq {

// Values are not limited here: CameraShake::Shake clamps Vibrato, Randomness and Smoothness on its
// own copy, so the preset keeps what was entered.
static const auto kCameraShakePresetType = ComponentType<CameraShakePreset>("CameraShakePreset")
                                               .Field("PresetName", &CameraShakePreset::PresetName)
                                               .Field("Duration", &CameraShakePreset::Duration)
                                               .Field("Strength", &CameraShakePreset::Strength)
                                               .Field("Vibrato", &CameraShakePreset::Vibrato)
                                               .Field("Randomness", &CameraShakePreset::Randomness)
                                               .Field("InitialAngle", &CameraShakePreset::InitialAngle)
                                               .Field("Rotation", &CameraShakePreset::Rotation)
                                               .Field("Smoothness", &CameraShakePreset::Smoothness);

}  // namespace sq
