/*
 * Draws a textured image as a 4 by 4 grid of vertices, and an untextured one as up to three
 * feathered rounded rectangles stacked back to front. Both paths fill the pass's scratch buffers,
 * run the positions through RotateDrawn and submit once. Draw sets the clip before either path and
 * clears it afterwards, so a new early return between the two would leave the clip set. outline_
 * is refilled for each shape, so each must be appended before the next is built.
 */
#include "platform/UiImage.h"

#include <algorithm>
#include <cmath>

#include "platform/FeatheredFill.h"
#include "platform/Registry.h"
#include "platform/RendererDetail.h"
#include "platform/UiCanvas.h"
#include "platform/UiRect.h"

namespace sq {
namespace {

// Width of the fading rim that smooths every edge, in output pixels.
constexpr float kFeatherPixels = 1.0f;

Bounds Inset(const Bounds& r, float by) {
    Bounds b{r.min + Vec2{by, by}, r.max - Vec2{by, by}};
    // Too large an inset collapses the rect at its moved min corner: 0 to 10 inset by 6 becomes 6
    // to 6, not 6 to 4.
    b.max = {std::max(b.max.x, b.min.x), std::max(b.max.y, b.min.y)};
    return b;
}

}  // namespace

void UiImage::OnCreate() {
    rect_ = GetComponent<UiRect>();
    if (!rect_) rect_ = GetObject().AddComponent<UiRect>();
    // Replaces just the default layer; one chosen by name stays.
    if (sortingLayer == "Default") sortingLayer = "UI";
}

void UiImage::Draw(RenderPass& pass) {
    if (!rect_) return;
    const Bounds rect = rect_->DrawRect();
    if (rect.Size().x <= 0 || rect.Size().y <= 0) return;
    const UiCanvas* canvas = rect_->Canvas();
    const float scale = canvas ? canvas->Scale() : 1;
    Bounds clip;
    const bool clipped = rect_->ClipRect(clip);
    if (clipped) pass.SetClip(&clip);
    // One output pixel in the pass's units; the floor prevents a division by zero.
    const float feather = kFeatherPixels / std::max(pass.pixelsPerUnit, 1e-6f);
    const Color tint = render_detail::Tint(color, Tint);
    if (!Texture.empty()) {
        DrawSlices(pass, rect, scale);
    } else {
        const float radius = CornerRadius * scale;
        // The fills below are appended, so whatever an earlier draw left in these shared buffers
        // must go first.
        pass.scratchPositions.clear();
        pass.scratchColors.clear();
        pass.scratchIndices.clear();
        const feather::Buffers buffers{pass.scratchPositions, pass.scratchColors, pass.scratchIndices};
        if (ShadowOffset != Vec2{0, 0} && ShadowColor.a > 0) {
            // A soft shadow: the shape grown by its blur, fading out across it.
            const float blur = std::max(ShadowSoftness * scale, feather);
            Bounds shadow{rect.min + ShadowOffset * scale, rect.max + ShadowOffset * scale};
            // blur is at least one feather, so a softness of 0 still gets a smooth edge.
            feather::RoundedRectOutline(Inset(shadow, blur * 0.5f), radius, pass.pixelsPerUnit, outline_);
            Color c = ShadowColor;
            // Following the face's alpha, here and for the outline, makes a fading image fade as a
            // whole.
            c.a *= tint.a;
            feather::AppendFill(buffers, outline_, shadow.Center(), blur, c, c.WithAlpha(0));
        }
        float inset = 0;
        if (OutlineWidth > 0 && OutlineColor.a > 0) {
            feather::RoundedRectOutline(rect, radius, pass.pixelsPerUnit, outline_);
            Color c = OutlineColor;
            c.a *= tint.a;
            // Filled whole rather than as a ring: the face is appended after it and leaves a rim
            // of OutlineWidth showing.
            feather::AppendFill(buffers, outline_, rect.Center(), feather, c, c.WithAlpha(0));
            inset = OutlineWidth * scale;
        }
        // Taking the inset off the radius keeps the corner arcs concentric: radius 12 with an
        // outline of 3 gives the face 9. An outline wider than the radius gives it square corners.
        feather::RoundedRectOutline(Inset(rect, inset), std::max(0.0f, radius - inset), pass.pixelsPerUnit, outline_);
        feather::AppendFill(buffers, outline_, rect.Center(), feather, tint, tint.WithAlpha(0));
        rect_->RotateDrawn(pass.scratchPositions.data(), pass.scratchPositions.size());
        // Shadow, outline and face in one submission.
        pass.Geometry(pass.scratchPositions.data(), pass.scratchColors.data(), nullptr,
                      static_cast<int>(pass.scratchPositions.size()), pass.scratchIndices.data(),
                      static_cast<int>(pass.scratchIndices.size()), {});
    }
    if (clipped) pass.SetClip(nullptr);
}

void UiImage::DrawSlices(RenderPass& pass, const Bounds& rect, float scale) {
    int tw = 0, th = 0;
    if (!pass.TextureSize(Texture, tw, th) || tw <= 0 || th <= 0) return;
    // Slice lines in the texture (0..1) and on screen; borders shrink
    // together when the rect is smaller than both of them.
    const Vec2 size = rect.Size();
    Vec2 lo = SliceMin * scale, hi = SliceMax * scale;
    // Borders of 30 and 30 on a rect 40 wide are scaled by 40 / 60 to 20 each, leaving the centre
    // column no width.
    const float fitX = lo.x + hi.x > size.x ? size.x / (lo.x + hi.x) : 1;
    const float fitY = lo.y + hi.y > size.y ? size.y / (lo.y + hi.y) : 1;
    lo = {lo.x * fitX, lo.y * fitY};
    hi = {hi.x * fitX, hi.y * fitY};
    const float xs[4] = {rect.min.x, rect.min.x + lo.x, rect.max.x - hi.x, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + lo.y, rect.max.y - hi.y, rect.max.y};
    // Uses the borders before shrinking, so a squeezed corner still shows all of its artwork.
    const float us[4] = {0, SliceMin.x / static_cast<float>(tw), 1 - SliceMax.x / static_cast<float>(tw), 1};
    // Texture rows run top to bottom; the rect's y runs up.
    const float vs[4] = {1, 1 - SliceMin.y / static_cast<float>(th), SliceMax.y / static_cast<float>(th), 0};
    pass.scratchPositions.resize(16);
    pass.scratchColors.assign(16, render_detail::Tint(color, Tint));
    pass.scratchUvs.resize(16);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            pass.scratchPositions[static_cast<size_t>(j * 4 + i)] = {xs[i], ys[j]};
            pass.scratchUvs[static_cast<size_t>(j * 4 + i)] = {us[i], vs[j]};
        }
    pass.scratchIndices.clear();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int a = j * 4 + i;
            // Two triangles share the diagonal from a to a + 5; rows are 4 vertices apart, so a +
            // 4 lies directly above a. The first cell uses 0, 1, 5 and 0, 5, 4, and the last
            // starts at 10 and reaches vertex 15.
            for (int k : {a, a + 1, a + 5, a, a + 5, a + 4}) pass.scratchIndices.push_back(k);
        }
    rect_->RotateDrawn(pass.scratchPositions.data(), pass.scratchPositions.size());
    pass.Geometry(pass.scratchPositions.data(), pass.scratchColors.data(), pass.scratchUvs.data(), 16,
                  pass.scratchIndices.data(), static_cast<int>(pass.scratchIndices.size()), Texture);
}

static const auto kUiImageType = [] {
    ComponentType<UiImage> type("UiImage");
    render_detail::SortingFields(type)
        .Field("Texture", &UiImage::Texture)
        .Field("SliceMin", &UiImage::SliceMin)
        .Field("SliceMax", &UiImage::SliceMax)
        .Field("CornerRadius", &UiImage::CornerRadius)
        .Field("OutlineWidth", &UiImage::OutlineWidth)
        .Field("OutlineColor", &UiImage::OutlineColor)
        .Field("ShadowOffset", &UiImage::ShadowOffset)
        .Field("ShadowSoftness", &UiImage::ShadowSoftness)
        .Field("ShadowColor", &UiImage::ShadowColor)
        .Field("BlocksPointer", &UiImage::BlocksPointer);
    return type;
}();

}  // namespace sq
