/*
 * Shifts the object along x from the place it had on its first frame, by a wave of the current
 * time. Each position is worked out from that start and not from the previous frame, so no error
 * builds up.
 */
#include "dressing/LevelDressingBob.h"

#include "core/UtilityFunctions.h"
#include "dressing/DressingRandom.h"
#include "platform/Registry.h"

namespace sq {

void LevelDressingBob::OnCreate() { GetObject().SetCosmetic(true); }

void LevelDressingBob::OnFirstFrame() {
    _startPosition = GetTransform().Position();
    // The salt keeps this seed apart from that of LevelDressingRandomiser, which passes 6, when
    // both sit on one object.
    Random random = DressingRandom(GetObject(), 3);
    _offset = random.Range(-1.0f, 1.0f);
}

void LevelDressingBob::OnFrame() {
    const float x = UtilityFunctions::BobWave(GetTime(), BobXValues.x, BobXValues.y, BobXTime, _offset);
    GetTransform().SetPosition(_startPosition + Vec3{x, 0, 0});
}

namespace {
const bool kBobRegistration = [] {
    ComponentType<LevelDressingBob>("LevelDressingBob")
        .Field("BobX", &LevelDressingBob::BobX)
        .Field("BobY", &LevelDressingBob::BobY)
        .Field("BobXValues", &LevelDressingBob::BobXValues)
        .Field("BobXTime", &LevelDressingBob::BobXTime);
    return true;
}();
}  // namespace

}  // namespace sq
