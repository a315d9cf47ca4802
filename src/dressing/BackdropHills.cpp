/*
 * Draws the hills as one strip mesh, rebuilt on each draw from the visible bounds. OnCreate mixes
 * the three colours once, so later changes to World or Haze do not show, while Depth and the shape
 * fields are read on every draw. Draw lays columns across the view, asks Crest for the height at
 * each, and fills the pass's scratch buffers before submitting them together.
 */
#include "dressing/BackdropHills.h"

#include <algorithm>
#include <cmath>

#include "core/WorldPalette.h"
#include "dressing/WorldOfScene.h"
#include "platform/Registry.h"
#include "platform/RendererDetail.h"
#include "platform/Scene.h"

namespace sq {

namespace {
constexpr float kRimPixels = 3;   // the lit rim along the crests
constexpr float kFeather = 1.5f;  // pixels over which the crest fades out: a smooth edge
constexpr int kMaxColumns = 1024;
}  // namespace

void BackdropHills::OnCreate() {
    GetObject().SetCosmetic(true);
    const WorldPalette& p = PaletteOfWorld(WorldOfScene(World, GetScene()));
    const float haze = std::clamp(Haze, 0.0f, 1.0f);
    // At full haze the top becomes exactly the sky colour, while the bottom keeps 20% and the rim
    // 30% of their own, so the farthest layer still shows a faint shape.
    top_ = Color::Lerp(Lighter(p.Foliage, 0.15f), p.SkyBottom, haze);
    bottom_ = Color::Lerp(Darker(p.Ground, 0.1f), p.SkyBottom, haze * 0.8f);
    rim_ = Color::Lerp(Lighter(p.Foliage, 0.45f), p.SkyBottom, haze * 0.7f);
    // Only the default layer is replaced; a layer chosen in the scene stays.
    if (sortingLayer == "Default") sortingLayer = "Background";
}

float BackdropHills::Crest(float x) const {
    const float k = 2 * kPi / std::max(Wavelength, 1.0f);
    // Seed enters each wave with a different factor, so it changes how the waves line up instead
    // of merely sliding the same hills sideways.
    const float s = Seed * 1.7f;
    const float big = 0.5f + 0.5f * std::sin(x * k + s);
    const float mid = 0.5f + 0.5f * std::sin(x * k * 2.3f + s * 2.1f + 1.3f);
    const float small = 0.5f + 0.5f * std::sin(x * k * 5.1f + s * 0.7f + 0.4f);
    // Each wave lies in 0..1 and the weights add up to 1, so for a positive Height the result
    // stays within 0..Height.
    return Height * (0.62f * big + 0.28f * mid + 0.10f * small);
}

void BackdropHills::Draw(RenderPass& pass) {
    const Bounds view = pass.visible;
    if (view.min.x < -1e29f) return;  // no view to draw against
    const Vec2 camera = view.Center();
    const float depth = std::clamp(Depth, 0.0f, 1.0f);
    const float ppu = std::max(pass.pixelsPerUnit, 1e-4f);
    const float step = std::max(Step, 2.0f);
    // The foot rides up and down with the camera by Depth too.
    const float foot = BaseHeight + camera.y * depth;
    // One extra column makes up for the truncated division and one closes the last strip: 100
    // units at step 16 gives 6 + 2 = 8 columns, the last at 112.
    const int columns = std::min(kMaxColumns, static_cast<int>((view.max.x - view.min.x) / step) + 2);
    // Three rows a column: the foot, the crest and the feathered edge above it.
    const size_t n = static_cast<size_t>(columns) * 4;
    pass.scratchPositions.resize(n);
    pass.scratchColors.resize(n);
    pass.scratchIndices.clear();
    // Dividing by pixels per unit keeps the rim 3 pixels thick at any zoom: at 2 pixels per unit
    // it is 1.5 units.
    const float rim = kRimPixels / ppu, feather = kFeather / ppu;
    const float bottomY = view.min.y - 10;
    for (int c = 0; c < columns; ++c) {
        const float x = view.min.x + static_cast<float>(c) * step;
        // The layer's own x: far layers move along with the camera.
        const float lx = x - camera.x * depth;
        // At Depth 0.6 a camera move of 100 units shifts lx by only 40 at a fixed place in the
        // view.
        const float crestY = foot + Crest(lx);
        const size_t i = static_cast<size_t>(c) * 4;
        pass.scratchPositions[i] = {x, bottomY};
        pass.scratchPositions[i + 1] = {x, crestY - rim};
        pass.scratchPositions[i + 2] = {x, crestY};
        pass.scratchPositions[i + 3] = {x, crestY + feather};
        const float lit = std::clamp((crestY - foot) / std::max(Height, 1.0f), 0.0f, 1.0f);
        const Color face = Color::Lerp(bottom_, top_, 0.35f + 0.65f * lit);
        pass.scratchColors[i] = render_detail::Tint(bottom_, color);
        pass.scratchColors[i + 1] = render_detail::Tint(face, color);
        pass.scratchColors[i + 2] = render_detail::Tint(rim_, color);
        Color clear = render_detail::Tint(rim_, color);
        // The feather keeps the rim's colour and drops only alpha, so the edge fades without a
        // change of hue.
        clear.a = 0;
        pass.scratchColors[i + 3] = clear;
        if (c == 0) continue;
        // a and b are the first vertices of the previous and current column. For c = 1 they are 0
        // and 4, and row 0 gives triangles 0,4,1 and 4,5,1.
        const int a = static_cast<int>(i) - 4, b = static_cast<int>(i);
        for (int row = 0; row < 3; ++row)
            pass.scratchIndices.insert(pass.scratchIndices.end(),
                                       {a + row, b + row, a + row + 1, b + row, b + row + 1, a + row + 1});
    }
    pass.Geometry(pass.scratchPositions.data(), pass.scratchColors.data(), nullptr, static_cast<int>(n),
                  pass.scratchIndices.data(), static_cast<int>(pass.scratchIndices.size()));
}

namespace {
const bool kHillsRegistration = [] {
    ComponentType<BackdropHills> type("BackdropHills");
    render_detail::SortingFields(type)
        .Field("World", &BackdropHills::World)
        .Field("Depth", &BackdropHills::Depth)
        .Field("Haze", &BackdropHills::Haze)
        .Field("BaseHeight", &BackdropHills::BaseHeight)
        .Field("Height", &BackdropHills::Height)
        .Field("Wavelength", &BackdropHills::Wavelength)
        .Field("Seed", &BackdropHills::Seed)
        .Field("Step", &BackdropHills::Step);
    return true;
}();
}  // namespace

}  // namespace sq
