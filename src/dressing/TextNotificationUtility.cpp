/*
 * Lifts and pulses the object every frame while a sequence, started on the first frame, waits out
 * the life time and then destroys it. The pulse builds on the scale saved at that start.
 */
#include "dressing/TextNotificationUtility.h"

#include "core/UtilityFunctions.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace sq {

namespace {
constexpr float kLifeTime = 8;  // seconds
}  // namespace

void TextNotificationUtility::OnCreate() { GetObject().SetCosmetic(true); }

void TextNotificationUtility::OnFirstFrame() {
    // Saved once so that each pulse is added to a fixed size; adding to the current scale would
    // pile up.
    _startScale = GetTransform().LocalScale();
    StartSequence(*this, GoLater(), "notification");
}

Sequence TextNotificationUtility::GoLater() {
    co_await Wait(kLifeTime);
    GetScene().Destroy(&GetObject());
}

void TextNotificationUtility::OnFrame() {
    // Applied per frame without the elapsed time: 1.5 lifts the text 90 units in 60 frames.
    GetTransform().Translate({0, UpSpeed, 0});
    const float w = UtilityFunctions::BobWave(GetTime(), ScaleRange.x, ScaleRange.y, ScaleDuraction, 0);
    GetTransform().SetLocalScale(_startScale + Vec3{w, w, 0});
}

namespace {
const bool kNotificationRegistration = [] {
    ComponentType<TextNotificationUtility>("TextNotificationUtility")
        .Field("UpSpeed", &TextNotificationUtility::UpSpeed)
        .Field("ScaleRange", &TextNotificationUtility::ScaleRange)
        .Field("ScaleDuraction", &TextNotificationUtility::ScaleDuraction);
    return true;
}();
}  // namespace

}  // namespace sq
