#include <cmath>

#include "platform/Render.h"
#include "platform/RendererDetail.h"

namespace sq {

void TextRenderer::Draw(RenderPass& pass) {
    if (text.empty()) return;
    const float size = fontSize * std::fabs(GetTransform().LossyScale().y);
    pass.Text(text, GetTransform().Position().xy(), size, color, align, bold);
}

static const auto kTextRendererType = [] {
    ComponentType<TextRenderer> type("TextRenderer");
    render_detail::SortingFields(type)
        .Field("Text", &TextRenderer::text)
        .Field("FontSize", &TextRenderer::fontSize)
        .Field("Bold", &TextRenderer::bold)
        .EnumField("Align", &TextRenderer::align,
                   {{"Left", static_cast<int>(TextAlign::Left)},
                    {"Center", static_cast<int>(TextAlign::Center)},
                    {"Right", static_cast<int>(TextAlign::Right)}});
    return type;
}();

}  // namespace sq
