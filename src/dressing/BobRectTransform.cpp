/*
 * Swings a UiRect around the position and scale it had on the first frame. Each frame adds the
 * waves to those stored values, not to the current ones, so the motion cannot drift. An object
 * without a UiRect is left alone.
 */
#include "dressing/BobRectTransform.h"

#include "core/UtilityFunctions.h"
#include "platform/Registry.h"
#include "platform/UiRect.h"

namespace sq {

namespace {
float Wave(const Time& time, Vec2 range, Vec2 timing) {
    return UtilityFunctions::BobWave(time, range.x, range.y, timing.x, timing.y);
}
}  // namespace

void BobRectTransform::OnFirstFrame() {
    rect_ = GetComponent<UiRect>();
    if (!rect_) return;
    startPosition_ = rect_->Position;
    startScale_ = rect_->Scale;
}

void BobRectTransform::OnFrame() {
    if (!rect_) return;
    // This overwrites the position each frame, so a move made elsewhere does not last. With the
    // default ranges x adds nothing and y adds 0 to 6.
    rect_->Position = startPosition_ + Vec2{Wave(GetTime(), XBobRange, XBobTiming), Wave(GetTime(), YBobRange, YBobTiming)};
    if (BobScale) rect_->Scale = startScale_ + Wave(GetTime(), ScaleBobRange, ScaleBobTiming);
}

namespace {
const bool kBobRectRegistration = [] {
    ComponentType<BobRectTransform>("BobRectTransform")
        .Field("XBobRange", &BobRectTransform::XBobRange)
        .Field("XBobTiming", &BobRectTransform::XBobTiming)
        .Field("YBobRange", &BobRectTransform::YBobRange)
        .Field("YBobTiming", &BobRectTransform::YBobTiming)
        .Field("BobScale", &BobRectTransform::BobScale)
        .Field("ScaleBobRange", &BobRectTransform::ScaleBobRange)
        .Field("ScaleBobTiming", &BobRectTransform::ScaleBobTiming);
    return true;
}();
}  // namespace

}  // namespace sq
