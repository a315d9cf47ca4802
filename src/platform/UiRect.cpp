/*
 * Computes where interface elements lie by resolving each rect against its nearest ancestor rect,
 * up to the canvas's content rectangle. Nothing is cached: Rect recurses through the parents on
 * each call, so a changed field shows in the next query. DrawRect, ClipRect and Hit build on that
 * result for drawing and touches, and Upright decides which of the two sets of placement fields is
 * read.
 */
#include "platform/UiRect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Registry.h"
#include "platform/UiCanvas.h"

namespace sq {

void UiRect::OnCreate() {
    const int ui = Layers::NameToLayer("UI");
    // A negative index means there is no such layer; the object then stays where it is.
    if (ui >= 0) GetObject().SetLayer(ui);
}

UiCanvas* UiRect::Canvas() const { return GetComponentInParent<UiCanvas>(); }

// Skips ancestors that have no UiRect, so plain grouping objects do not affect the layout.
UiRect* UiRect::ParentRect() const {
    for (Object* o = GetObject().Parent(); o; o = o->Parent()) {
        // Tested before the UiRect on the same object: an object with both ends the walk, and Rect
        // falls back to the canvas's ContentRect.
        if (o->GetComponent<UiCanvas>()) return nullptr;  // the canvas's own rect is the content rect
        if (UiRect* r = o->GetComponent<UiRect>()) return r;
    }
    return nullptr;
}

bool UiRect::Upright() const {
    if (!Portrait) return false;
    const UiCanvas* canvas = Canvas();
    return canvas && canvas->Upright();
}

Vec2 UiRect::ActivePivot() const { return Upright() ? PortraitPivot : Pivot; }

// Worked across x at scale 2, with a parent from 0 to 800, anchors 0.25 and 0.75, Size 10,
// Position 5 and pivot 0.5: the anchors land at 200 and 600, the size is 400 + 20 = 420, the pivot
// sits at 200 + 200 + 10 = 410, and the rect runs from 200 to 620.
Bounds UiRect::Rect() const {
    const UiCanvas* canvas = Canvas();
    const UiRect* parent = ParentRect();
    // Uses the parent's Rect rather than its DrawRect, so a parent's Scale does not move or resize
    // its children. Without a parent or canvas the span is empty and sits at the origin.
    Bounds p = parent ? parent->Rect() : canvas ? canvas->ContentRect() : Bounds{{0, 0}, {0, 0}};
    const float s = canvas ? canvas->Scale() : 1;
    const bool upright = Upright();
    const Vec2 anchorMin = upright ? PortraitAnchorMin : AnchorMin;
    const Vec2 anchorMax = upright ? PortraitAnchorMax : AnchorMax;
    const Vec2 pivot = upright ? PortraitPivot : Pivot;
    const Vec2 span = p.Size();
    const Vec2 a0 = p.min + Vec2{span.x * anchorMin.x, span.y * anchorMin.y};
    const Vec2 a1 = p.min + Vec2{span.x * anchorMax.x, span.y * anchorMax.y};
    const Vec2 size = (a1 - a0) + (upright ? PortraitSize : Size) * s;
    const Vec2 pivotAt =
        a0 + Vec2{(a1 - a0).x * pivot.x, (a1 - a0).y * pivot.y} + (upright ? PortraitPosition : Position) * s;
    const Vec2 min = pivotAt - Vec2{size.x * pivot.x, size.y * pivot.y};
    return {min, min + size};
}

Bounds UiRect::DrawRect() const {
    Bounds r = Rect();
    if (Scale == 1) return r;
    const Vec2 at = ActivePivot();
    const Vec2 pivot = r.min + Vec2{r.Size().x * at.x, r.Size().y * at.y};
    // Both corners move towards or away from the pivot: 100 to 200 with pivot 0.5 and Scale 0.9
    // becomes 105 to 195.
    return {pivot + (r.min - pivot) * Scale, pivot + (r.max - pivot) * Scale};
}

Vec2 UiRect::PivotPoint() const {
    const Bounds r = Rect();
    const Vec2 at = ActivePivot();
    return r.min + Vec2{r.Size().x * at.x, r.Size().y * at.y};
}

void UiRect::RotateDrawn(Vec2* points, size_t count) const {
    if (Rotation == 0) return;
    const Vec2 pivot = PivotPoint();
    const float radians = Rotation * (std::numbers::pi_v<float> / 180.0f);
    const float c = std::cos(radians), s = std::sin(radians);
    for (size_t i = 0; i < count; ++i) {
        const Vec2 d = points[i] - pivot;
        points[i] = pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
    }
}

// Starts at the parent, so a rect's own ClipChildren never clips itself. When the result is false,
// out has not been written.
bool UiRect::ClipRect(Bounds& out) const {
    bool clipped = false;
    for (const UiRect* r = ParentRect(); r; r = r->ParentRect()) {
        if (!r->ClipChildren) continue;
        const Bounds c = r->Rect();
        if (!clipped) {
            out = c;
        } else {
            out.min = {std::max(out.min.x, c.min.x), std::max(out.min.y, c.min.y)};
            out.max = {std::min(out.max.x, c.max.x), std::min(out.max.y, c.max.y)};
            // Ancestors that do not overlap would give a max below min: 100..300 with 400..500
            // yields min 400, max 300. Raising max to min leaves an empty rect instead of an
            // inverted one.
            out.max = {std::max(out.max.x, out.min.x), std::max(out.max.y, out.min.y)};
        }
        clipped = true;
    }
    return clipped;
}

bool UiRect::Hit(Vec2 ui) const {
    if (!DrawRect().Contains(ui)) return false;
    Bounds clip;
    return !ClipRect(clip) || clip.Contains(ui);
}

void UiRect::Anchor(Vec2 at, Vec2 position, Vec2 size) {
    AnchorMin = AnchorMax = Pivot = at;
    Position = position;
    Size = size;
}

void UiRect::Stretch(float inset) {
    AnchorMin = {0, 0};
    AnchorMax = {1, 1};
    Pivot = {0.5f, 0.5f};
    Position = {0, 0};
    // Size is added to the full span, so a negative one shrinks it: an inset of 10 in a parent 200
    // wide leaves 180, centred by the pivot.
    Size = {-2 * inset, -2 * inset};
}

static const auto kUiRectType = ComponentType<UiRect>("UiRect")
                                    .Field("AnchorMin", &UiRect::AnchorMin)
                                    .Field("AnchorMax", &UiRect::AnchorMax)
                                    .Field("Pivot", &UiRect::Pivot)
                                    .Field("Position", &UiRect::Position)
                                    .Field("Size", &UiRect::Size)
                                    .Field("Rotation", &UiRect::Rotation)
                                    .Field("ClipChildren", &UiRect::ClipChildren)
                                    .Field("Portrait", &UiRect::Portrait)
                                    .Field("PortraitAnchorMin", &UiRect::PortraitAnchorMin)
                                    .Field("PortraitAnchorMax", &UiRect::PortraitAnchorMax)
                                    .Field("PortraitPivot", &UiRect::PortraitPivot)
                                    .Field("PortraitPosition", &UiRect::PortraitPosition)
                                    .Field("PortraitSize", &UiRect::PortraitSize);

}  // namespace sq
