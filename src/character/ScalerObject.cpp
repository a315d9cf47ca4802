/*
 * Runs an eased tween of the object's local scale as a sequence, started by ScaleSystem or, with
 * ScaleOnStart, from the first frame.
 */
#include "character/ScalerObject.h"

#include "platform/Registry.h"
#include "platform/Tween.h"

namespace sq {

void ScalerObject::OnFirstFrame() {
    if (ScaleOnStart) ScaleSystem(false, kStartPeriod);
}

void ScalerObject::ScaleSystem(bool scaleUp, float period) {
    StartSequence(*this, ScaleRoutine(scaleUp, period), "scale");
}

Sequence ScalerObject::ScaleRoutine(bool scaleUp, float period) {
    // Vec3{} is scale zero, the shrinking case. Elastic easing overshoots, so the scale can
    // briefly leave the range 0 to 1.
    co_await ScaleTo(GetTransform(), scaleUp ? Vec3{1, 1, 1} : Vec3{}, period, EaseType::ElasticInOut);
}

static const auto kScalerObjectRegistration =
    ComponentType<ScalerObject>("ScalerObject").Field("ScaleOnStart", &ScalerObject::ScaleOnStart);

}  // namespace sq
