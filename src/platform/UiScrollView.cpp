#include "platform/UiScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/Easing.h"
#include "platform/Registry.h"
#include "platform/UiCanvas.h"
#include "platform/UiRect.h"

namespace sq {
namespace {
// Below this speed (canvas units per second) a coasting content stops.
constexpr float kRestSpeed = 1;
// Dragged past an end, content follows the finger less the further it goes:
// this many canvas units of pull give half the overshoot.
constexpr float kRubberBand = 0.55f;
// The longest step integrated at once; a long frame is split.
constexpr float kMaxStep = 1.0f / 60;

float RubberBand(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // The classic phone stretch: approaches the view's size, never reaches it.
    return (1 - 1 / (std::fabs(over) * kRubberBand / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

void UiScrollView::OnCreate() {
    rect_ = GetComponent<UiRect>();
    if (!rect_) rect_ = GetObject().AddComponent<UiRect>();
    rect_->ClipChildren = true;
}

UiRect* UiScrollView::ContentRect() const {
    Object* content = Content.get();
    return content ? content->GetComponent<UiRect>() : nullptr;
}

float UiScrollView::Scale() const {
    const UiCanvas* canvas = rect_ ? rect_->Canvas() : nullptr;
    return canvas ? std::max(canvas->Scale(), 1e-6f) : 1;
}

Vec2 UiScrollView::ContentStart() const {
    if (!started_) return ContentRect() ? ContentRect()->Position : Vec2{};
    return start_;
}

// Offsets grow as the content moves up (vertical: reading on down) and left.
Vec2 UiScrollView::Offset() const {
    const UiRect* c = ContentRect();
    if (!c) return {};
    const Vec2 d = c->Position - ContentStart();
    return {-d.x, d.y};
}

Vec2 UiScrollView::MaxOffset() const {
    const UiRect* c = ContentRect();
    if (!c || !rect_) return {};
    const float s = Scale();
    const Vec2 view = rect_->Rect().Size() / s;
    const Vec2 content = c->Rect().Size() / s;
    return {std::max(0.0f, content.x - view.x), std::max(0.0f, content.y - view.y)};
}

void UiScrollView::SetOffset(Vec2 offset) {
    UiRect* c = ContentRect();
    if (!c) return;
    if (!started_) {
        start_ = c->Position;
        started_ = true;
    }
    if (!Horizontal) offset.x = 0;
    if (!Vertical) offset.y = 0;
    c->Position = start_ + Vec2{-offset.x, offset.y};
}

Vec2 UiScrollView::Overshoot(Vec2 offset) const {
    const Vec2 hi = MaxOffset();
    auto over = [](float v, float max) { return v < 0 ? v : v > max ? v - max : 0.0f; };
    return {over(offset.x, hi.x), over(offset.y, hi.y)};
}

void UiScrollView::BeginDrag() {
    dragging_ = true;
    velocity_ = {};
    springVelocity_ = {};
    SetOffset(Offset());  // remembers where offset 0 lies
    dragRaw_ = Offset();
}

void UiScrollView::Drag(Vec2 deltaUi) {
    if (!dragging_) return;
    const float s = Scale();
    dragRaw_ += Vec2{-deltaUi.x / s, deltaUi.y / s};
    // Where the finger would put the content, held in range (Clamped) or
    // stretched past the ends, lagging the finger more the further it goes.
    const Vec2 hi = MaxOffset();
    Vec2 shown{Clamp(dragRaw_.x, 0, hi.x), Clamp(dragRaw_.y, 0, hi.y)};
    if (Movement == UiScrollMovement::Elastic) {
        const Vec2 view = rect_ ? rect_->Rect().Size() / s : Vec2{};
        const Vec2 over = Overshoot(dragRaw_);
        shown += Vec2{RubberBand(over.x, view.x), RubberBand(over.y, view.y)};
    }
    SetOffset(shown);
}

void UiScrollView::EndDrag(Vec2 velocityUi) {
    dragging_ = false;
    const float s = Scale();
    velocity_ = Inertia ? Vec2{-velocityUi.x / s, velocityUi.y / s} : Vec2{};
    if (!Horizontal) velocity_.x = 0;
    if (!Vertical) velocity_.y = 0;
}

void UiScrollView::Step(float seconds) {
    if (dragging_ || !ContentRect() || !(seconds > 0)) return;
    const Vec2 hi = MaxOffset();
    for (float left = std::min(seconds, 1.0f); left > 0;) {
        const float dt = std::min(left, kMaxStep);
        left -= dt;
        Vec2 offset = Offset();
        const Vec2 over = Overshoot(offset);
        // Coasting inside the range; past an end the spring takes over.
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            float& sv = axis == 0 ? springVelocity_.x : springVelocity_.y;
            float& o = axis == 0 ? offset.x : offset.y;
            const float ov = axis == 0 ? over.x : over.y;
            const float max = axis == 0 ? hi.x : hi.y;
            if (Movement == UiScrollMovement::Clamped) {
                o += v * dt;
                v *= std::pow(Clamp01(DecelerationRate), dt);
                if (o < 0 || o > max) {
                    o = Clamp(o, 0, max);
                    v = 0;
                }
            } else if (ov != 0) {
                // A fling that runs out of content is caught by the spring.
                if (v != 0) {
                    sv = v;
                    v = 0;
                }
                const float goal = ov < 0 ? 0 : max;
                o = SmoothDamp(o, goal, sv, std::max(Elasticity, 1e-3f), dt);
                if (std::fabs(o - goal) < 0.01f) {
                    o = goal;
                    sv = 0;
                }
            } else {
                o += v * dt;
                v *= std::pow(Clamp01(DecelerationRate), dt);
            }
            if (std::fabs(v) < kRestSpeed) v = 0;
        }
        SetOffset(offset);
    }
}

static const auto kUiScrollViewType =
    ComponentType<UiScrollView>("UiScrollView")
        .Field("Content", &UiScrollView::Content)
        .Field("Horizontal", &UiScrollView::Horizontal)
        .Field("Vertical", &UiScrollView::Vertical)
        .EnumField("Movement", &UiScrollView::Movement,
                   {{"Elastic", static_cast<int>(UiScrollMovement::Elastic)},
                    {"Clamped", static_cast<int>(UiScrollMovement::Clamped)}})
        .Field("Inertia", &UiScrollView::Inertia)
        .Field("DecelerationRate", &UiScrollView::DecelerationRate)
        .Field("Elasticity", &UiScrollView::Elasticity)
        .Field("DragThreshold", &UiScrollView::DragThreshold);

}  // namespace sq
