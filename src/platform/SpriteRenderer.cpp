/*
 * Draws a tinted, textured rectangle by placing four corners around the pivot, taking them to
 * world space and handing them to the pass as two triangles that share a diagonal.
 */
#include "platform/Render.h"
#include "platform/RendererDetail.h"

namespace sq {

void SpriteRenderer::Draw(RenderPass& pass) {
    const render_detail::Affine2 toWorld = render_detail::LocalToWorld(GetTransform());
    // The pivot is a fraction of the size: size (2, 4) with pivot (0.5, 0) gives left -1 and
    // bottom 0.
    const float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
    const Vec2 corners[4] = {{left, bottom}, {left + size.x, bottom}, {left + size.x, bottom + size.y},
                             {left, bottom + size.y}};
    // Image rows run top to bottom, world y runs up.
    float u0 = 0, u1 = 1, vBottom = 1, vTop = 0;
    // Flipping swaps texture coordinates and leaves the corners alone, so the image mirrors in
    // place even when the pivot is off centre.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vBottom, vTop);
    const Vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};

    pass.scratchPositions.resize(4);
    pass.scratchColors.resize(4);
    for (int i = 0; i < 4; ++i) {
        pass.scratchPositions[i] = toWorld.Apply(corners[i]);
        pass.scratchColors[i] = color;
    }
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    pass.Geometry(pass.scratchPositions.data(), pass.scratchColors.data(), uvs, 4, kQuad, 6, texture);
}

static const auto kSpriteRendererType = [] {
    ComponentType<SpriteRenderer> type("SpriteRenderer");
    render_detail::SortingFields(type)
        .Field("Size", &SpriteRenderer::size)
        .Field("Pivot", &SpriteRenderer::pivot)
        .Field("Texture", &SpriteRenderer::texture)
        .Field("FlipX", &SpriteRenderer::flipX)
        .Field("FlipY", &SpriteRenderer::flipY);
    return type;
}();

}  // namespace sq
