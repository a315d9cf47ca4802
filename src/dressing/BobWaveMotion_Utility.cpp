/*
 * Moves the object around its first-frame local position with one wave per axis, both read from
 * the game clock. The x wave can also drive the rotation, which keeps the tilt in step with the
 * sideways swing.
 */
#include "dressing/BobWaveMotion_Utility.h"

#include "core/UtilityFunctions.h"
#include "dressing/DressingRandom.h"
#include "platform/Registry.h"

namespace sq {

void BobWaveMotion_Utility::OnCreate() { GetObject().SetCosmetic(true); }

void BobWaveMotion_Utility::OnFirstFrame() {
    _startPosition = GetTransform().LocalPosition();
    Random random = DressingRandom(GetObject(), 4);
    // A phase within one whole period, drawn once and used for x only; y always runs at phase 0.
    _XOffset = random.Range(0.0f, 1.0f);
}

void BobWaveMotion_Utility::OnFrame() {
    const float x = UtilityFunctions::BobWave(GetTime(), XBobRange.x, XBobRange.y, XDuration, _XOffset);
    const float y = UtilityFunctions::BobWave(GetTime(), YBobRange.x, YBobRange.y, YDuration, 0);
    // With the default ranges, x = 3 is three quarters of the way across and turns the object to 4
    // degrees.
    if (MapToBob)
        GetTransform().SetLocalRotation(
            UtilityFunctions::Map(x, XBobRange.x, XBobRange.y, RotationRange.x, RotationRange.y));
    GetTransform().SetLocalPosition(_startPosition + Vec3{x, y, 0});
}

namespace {
const bool kBobWaveRegistration = [] {
    ComponentType<BobWaveMotion_Utility>("BobWaveMotion_Utility")
        .Field("XBobRange", &BobWaveMotion_Utility::XBobRange)
        .Field("YBobRange", &BobWaveMotion_Utility::YBobRange)
        .Field("XDuration", &BobWaveMotion_Utility::XDuration)
        .Field("YDuration", &BobWaveMotion_Utility::YDuration)
        .Field("MapToBob", &BobWaveMotion_Utility::MapToBob)
        .Field("RotationRange", &BobWaveMotion_Utility::RotationRange);
    return true;
}();
}  // namespace

}  // namespace sq
