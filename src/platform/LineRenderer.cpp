/*
 * Draws a polyline as a triangle strip with a colour gradient along its length. Points are brought
 * into world space, widened into pairs of edge vertices, coloured pair by pair and submitted
 * through the pass's scratch buffers.
 */
#include "platform/MeshShapes.h"
#include "platform/Render.h"
#include "platform/RendererDetail.h"

namespace sq {

void LineRenderer::Draw(RenderPass& pass) {
    const int count = static_cast<int>(points.size());
    // Written as a negation so that a NaN width is rejected too.
    if (count < 2 || !(width > 0)) return;
    worldPoints_.resize(count);
    if (useWorldSpace) {
        for (int i = 0; i < count; ++i) worldPoints_[i] = points[i].xy();
    } else {
        // Only the points are transformed; width is applied afterwards, so the object's scale does
        // not thicken the line.
        const render_detail::Affine2 toWorld = render_detail::LocalToWorld(GetTransform());
        for (int i = 0; i < count; ++i) worldPoints_[i] = toWorld.Apply(points[i].xy());
    }
    // A line thinner than a pixel would drop out of the rasteriser in places;
    // hairlines stay one pixel wide instead.
    const float drawnWidth = std::max(width, 1.0f / std::max(pass.pixelsPerUnit, 1e-6f));
    // At 100 pixels per unit, a width of 0.004 is drawn as 0.01.
    if (!MeshShapes::StripEdges(worldPoints_.data(), count, drawnWidth, loop, pass.scratchPositions, &along_)) return;

    const int pairs = static_cast<int>(along_.size());
    pass.scratchColors.resize(2 * pairs);
    // Both vertices of a pair get one colour, so the gradient never runs across the line.
    for (int k = 0; k < pairs; ++k) {
        const Color c = render_detail::Tint(color, Color::Lerp(startColor, endColor, along_[k]));
        pass.scratchColors[2 * k] = c;
        pass.scratchColors[2 * k + 1] = c;
    }
    pass.scratchIndices.clear();
    MeshShapes::StripIndices(pairs, 0, pass.scratchIndices);
    pass.Geometry(pass.scratchPositions.data(), pass.scratchColors.data(), nullptr, 2 * pairs,
                  pass.scratchIndices.data(), static_cast<int>(pass.scratchIndices.size()));
}

// Level polylines find their target by the field name "Points", so renaming it would cut them off.
static const auto kLineRendererType = [] {
    ComponentType<LineRenderer> type("LineRenderer");
    render_detail::SortingFields(type)
        .Field("Points", &LineRenderer::points)
        .Field("Width", &LineRenderer::width)
        .Field("Loop", &LineRenderer::loop)
        .Field("UseWorldSpace", &LineRenderer::useWorldSpace)
        .Field("StartColor", &LineRenderer::startColor)
        .Field("EndColor", &LineRenderer::endColor);
    return type;
}();

}  // namespace sq
