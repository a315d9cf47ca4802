/*
 * Draws interface text back to front: an optional shadow, an optional outline, then the text
 * itself. OnCreate makes sure the object has a UiRect, and Draw asks that rect for its box, its
 * clipping ancestors and its canvas, whose scale turns the designer fields from canvas units into
 * output pixels. The static initialiser at the end registers the fields by name.
 */
#include "platform/UiLabel.h"

#include "platform/Registry.h"
#include "platform/RendererDetail.h"
#include "platform/UiCanvas.h"
#include "platform/UiRect.h"

namespace sq {
namespace {
// Outlines are the text stamped around itself: eight directions read as a
// solid rim at the widths labels use.
constexpr Vec2 kOutlineDirections[8] = {{1, 0}, {0.7071f, 0.7071f}, {0, 1}, {-0.7071f, 0.7071f},
                                        {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};

Bounds Shifted(const Bounds& b, Vec2 by) { return {b.min + by, b.max + by}; }
}  // namespace

void UiLabel::OnCreate() {
    rect_ = GetComponent<UiRect>();
    if (!rect_) rect_ = GetObject().AddComponent<UiRect>();
    // Only a label still on the "Default" layer is moved; any other chosen layer is kept.
    if (sortingLayer == "Default") sortingLayer = "UI";
}

void UiLabel::Draw(RenderPass& pass) {
    if (!rect_ || Text.empty()) return;
    const UiCanvas* canvas = rect_->Canvas();
    const float scale = canvas ? canvas->Scale() : 1;
    const Bounds rect = rect_->DrawRect();
    // FontSize 32 on a canvas scaled by 2, with the rect's Scale at 1.5, gives 96. The shadow
    // offset and outline width below take the canvas scale only.
    const float size = FontSize * scale * rect_->Scale;
    Bounds clip;
    const bool clipped = rect_->ClipRect(clip);
    if (clipped) pass.SetClip(&clip);
    // Shadow and outline alphas are multiplied by the text's own, so fading color fades all layers
    // together.
    if (ShadowOffset != Vec2{0, 0} && ShadowColor.a > 0)
        pass.TextBox(Text, Shifted(rect, ShadowOffset * scale), size, ShadowColor.WithAlpha(ShadowColor.a * color.a),
                     Align, VerticalAlign, Bold, Wrap, Font);
    if (OutlineWidth > 0 && OutlineColor.a > 0)
        for (Vec2 d : kOutlineDirections)
            pass.TextBox(Text, Shifted(rect, d * (OutlineWidth * scale)), size,
                         OutlineColor.WithAlpha(OutlineColor.a * color.a), Align, VerticalAlign, Bold, Wrap, Font);
    pass.TextBox(Text, rect, size, color, Align, VerticalAlign, Bold, Wrap, Font);
    // Undoes the clip set above, so it covers this label's text alone.
    if (clipped) pass.SetClip(nullptr);
}

static const auto kUiLabelType = [] {
    ComponentType<UiLabel> type("UiLabel");
    render_detail::SortingFields(type)
        .Field("Text", &UiLabel::Text)
        .Field("FontSize", &UiLabel::FontSize)
        .EnumField("Align", &UiLabel::Align,
                   {{"Left", static_cast<int>(TextAlign::Left)},
                    {"Center", static_cast<int>(TextAlign::Center)},
                    {"Right", static_cast<int>(TextAlign::Right)}})
        .Field("VerticalAlign", &UiLabel::VerticalAlign)
        .Field("Wrap", &UiLabel::Wrap)
        .Field("Bold", &UiLabel::Bold)
        .EnumField("Font", &UiLabel::Font,
                   {{"Body", static_cast<int>(TextFont::Body)}, {"Display", static_cast<int>(TextFont::Display)}})
        .Field("OutlineWidth", &UiLabel::OutlineWidth)
        .Field("OutlineColor", &UiLabel::OutlineColor)
        .Field("ShadowOffset", &UiLabel::ShadowOffset)
        .Field("ShadowColor", &UiLabel::ShadowColor);
    return type;
}();

}  // namespace sq
