/*
 * Works out how many output pixels a canvas unit takes and which part of the output children may
 * use. Both are computed on each call from the UiSystem's current size and safe area, so a resized
 * window or changed field shows in the next query. Enabling registers the canvas with that system,
 * and its modal depth lifts its order.
 */
#include "platform/UiCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/UiSystem.h"

namespace sq {
namespace {
// Modal canvases sort above every plain one, in the order they opened.
constexpr int kModalOrderStep = 100000;
constexpr float kSmallestReference = 1;  // canvas units
}  // namespace

void UiCanvas::OnEnable() { GetEngine().GetUi().Register(this); }

void UiCanvas::OnDisable() {
    // system_ starts null, so a canvas that was never enabled has nothing to leave.
    if (system_) system_->Unregister(this);
}

UiCanvas::~UiCanvas() {
    if (system_) system_->Unregister(this);
}

bool UiCanvas::Upright() const {
    const UiSystem& ui = GetEngine().GetUi();
    return ui.Height() > ui.Width() && PortraitResolution.x > 0 && PortraitResolution.y > 0;
}

float UiCanvas::Scale() const {
    Vec2 reference = Upright() ? PortraitResolution : ReferenceResolution;
    // The floors keep the divisions and logarithms below defined: a 0 by 0 reference counts as 1
    // by 1.
    reference = {std::max(reference.x, kSmallestReference), std::max(reference.y, kSmallestReference)};
    // The safe area is what the layout has to fit in.
    const Bounds content = ContentRect();
    const float cw = std::max(1.0f, content.Size().x), ch = std::max(1.0f, content.Size().y);
    const float byWidth = cw / reference.x, byHeight = ch / reference.y;
    // A 1280 by 720 reference in 1920 by 720 of content gives min(1.5, 1) = 1: the height fits
    // exactly and the width has room to spare.
    if (ScaleMode == UiScaleMode::Shrink) return std::min(byWidth, byHeight);
    // Blended in log space, so halfway between double and half is one.
    const float match = Clamp01(MatchWidthOrHeight);
    return std::exp(Lerp(std::log(byWidth), std::log(byHeight), match));
}

Bounds UiCanvas::ScreenRect() const {
    const UiSystem& ui = GetEngine().GetUi();
    return {{0, 0}, {static_cast<float>(ui.Width()), static_cast<float>(ui.Height())}};
}

Bounds UiCanvas::ContentRect() const {
    Bounds r = ScreenRect();
    if (!FitSafeArea) return r;
    const UiInsets insets = GetEngine().GetUi().SafeArea();
    r.min += Vec2{std::max(0.0f, insets.left), std::max(0.0f, insets.bottom)};
    r.max -= Vec2{std::max(0.0f, insets.right), std::max(0.0f, insets.top)};
    // Oversized insets give an empty rect, not an inverted one: 100 wide with 80 left and 60 right
    // has min 80 and max 40, raised to 80.
    r.max = {std::max(r.max.x, r.min.x), std::max(r.max.y, r.min.y)};
    return r;
}

// Depth 2 with SortOrder -10 gives 199990, above a plain canvas whose SortOrder is lower than
// that.
int UiCanvas::EffectiveOrder() const { return SortOrder + modalDepth_ * kModalOrderStep; }

static const auto kUiCanvasType = ComponentType<UiCanvas>("UiCanvas")
                                      .Field("ReferenceResolution", &UiCanvas::ReferenceResolution)
                                      .Field("PortraitResolution", &UiCanvas::PortraitResolution)
                                      .EnumField("ScaleMode", &UiCanvas::ScaleMode,
                                                 {{"Shrink", static_cast<int>(UiScaleMode::Shrink)},
                                                  {"MatchWidthOrHeight", static_cast<int>(UiScaleMode::MatchWidthOrHeight)}})
                                      .Field("MatchWidthOrHeight", &UiCanvas::MatchWidthOrHeight)
                                      .Field("SortOrder", &UiCanvas::SortOrder)
                                      .Field("FitSafeArea", &UiCanvas::FitSafeArea)
                                      .Field("KeyboardNavigation", &UiCanvas::KeyboardNavigation);

}  // namespace sq
