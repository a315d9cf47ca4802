/*
 * Turns a text's position, alignment and pivot into a box for RenderPass::TextBox and keeps what
 * that call returns in measured_. The box is oversized wherever the text sets no limit, so its
 * anchored edge or point, not its extent, decides where the text lands.
 */
#include <cmath>

#include "platform/Render.h"
#include "platform/RendererDetail.h"

namespace sq {

namespace {
// A box taller than any text, so that only its anchored edge matters.
constexpr float kTallBox = 1e5f;
// Wide enough for one line of any text the game shows.
constexpr float kWideBox = 1e5f;
}  // namespace

void TextRenderer::Draw(RenderPass& pass) {
    if (text.empty()) return;
    // The absolute value keeps the font size positive on a mirrored transform.
    const float scale = std::fabs(GetTransform().LossyScale().y);
    const float size = fontSize * scale;
    const Vec2 at = GetTransform().Position().xy();
    const bool wrap = wrapWidth > 0;
    const float width = wrap ? wrapWidth * scale : kWideBox;
    // With at.x 10 and width 4, Right starts the box at 6 and Center at 8.
    const float left = align == TextAlign::Left ? at.x : align == TextAlign::Right ? at.x - width : at.x - 0.5f * width;
    const float up = Clamp01(pivot);
    // at.y divides the box in the ratio TextBox also gets as `up`: 0 puts the whole box above the
    // point, 1 below it.
    const Bounds box{{left, at.y - kTallBox * up}, {left + width, at.y + kTallBox * (1 - up)}};
    measured_ = pass.TextBox(text, box, size, color, align, up, bold, wrap, font);
}

static const auto kTextRendererType = [] {
    ComponentType<TextRenderer> type("TextRenderer");
    render_detail::SortingFields(type)
        .Field("Text", &TextRenderer::text)
        .Field("FontSize", &TextRenderer::fontSize)
        .Field("Bold", &TextRenderer::bold)
        .Field("WrapWidth", &TextRenderer::wrapWidth)
        .Field("Pivot", &TextRenderer::pivot)
        .EnumField("Font", &TextRenderer::font,
                   {{"Body", static_cast<int>(TextFont::Body)}, {"Display", static_cast<int>(TextFont::Display)}})
        .EnumField("Align", &TextRenderer::align,
                   {{"Left", static_cast<int>(TextAlign::Left)},
                    {"Center", static_cast<int>(TextAlign::Center)},
                    {"Right", static_cast<int>(TextAlign::Right)}});
    return type;
}();

}  // namespace sq
