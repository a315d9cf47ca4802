/*
 * Draws a vertical gradient as a stack of coloured bands the size of the output. OnCreate settles
 * the colours and makes the plane, provided a camera sits on the object or above it. OnAfterFrame
 * builds the mesh on its first run and again when the output size changes. ColorAt is read during
 * a build, so a colour changed later shows only after the next one.
 */
#include "dressing/GradientBackground.h"

#include <algorithm>
#include <cmath>

#include "core/WorldPalette.h"
#include "dressing/WorldOfScene.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

namespace {
// Rows of the gradient: enough for the horizon band to look smooth.
constexpr int kBands = 8;
constexpr float kGlowAt = 0.33f;     // of the view's height
constexpr float kGlowWidth = 0.22f;  // of the view's height, either side
constexpr int kBehindEverything = -30000;
}  // namespace

void GradientBackground::OnCreate() {
    gradientLayer = std::clamp(gradientLayer, 0, 31);
    if (World >= 0) {
        const WorldPalette& p = PaletteOfWorld(WorldOfScene(World, GetScene()));
        topColor = p.SkyTop;
        bottomColor = p.SkyBottom;
        // Only a glow with alpha 0 is replaced, so a band set by the designer survives the
        // palette. With World at -1 this block is skipped and alpha 0 really means no band.
        if (horizonGlow.a == 0) {
            horizonGlow = Lighter(p.SkyBottom, 0.5f);
            horizonGlow.a = 0.35f;
        }
    }
    if (!GetComponent<Camera>() && !GetObject().GetComponentInParent<Camera>()) {
        // plane_ stays null from here on, which makes OnAfterFrame return at once.
        Log::Error("Must attach GradientBackground script to the camera");
        return;
    }
    // Not the camera's child: screen-space drawing would add the camera's place.
    Object* plane = GetScene().CreateObject("Gradient Plane");
    plane->SetCosmetic(true);
    // Screen space: the plane covers the output whatever the camera does.
    plane->SetLayer(Layers::NameToLayer("UI"));
    plane_ = plane->AddComponent<MeshRenderer>();
    plane_->sortingLayer = "Background";
    plane_->sortingOrder = kBehindEverything;
}

Color GradientBackground::ColorAt(float t) const {
    Color c = Color::Lerp(bottomColor, topColor, std::clamp(t, 0.0f, 1.0f));
    // The glow falls off in a straight line, from full at t = 0.33 to none 0.22 away on either
    // side. At t = 0.44 with a glow alpha of 0.35 it is 0.35 * (1 - 0.11 / 0.22) = 0.175.
    const float glow = horizonGlow.a * std::max(0.0f, 1 - std::fabs(t - kGlowAt) / kGlowWidth);
    return Color::Lerp(c, Color(horizonGlow.r, horizonGlow.g, horizonGlow.b, 1), glow);
}

void GradientBackground::OnAfterFrame() {
    if (!plane_) return;
    RenderSystem& render = GetEngine().GetRender();
    const int w = render.Width(), h = render.Height();
    if (w == width_ && h == height_ && !plane_->mesh.vertices.empty()) return;
    width_ = w;
    height_ = h;
    Mesh& m = plane_->mesh;
    m.Clear();
    // Eight bands need nine rows, hence the <=. Row r holds vertices 2r on the left and 2r + 1 on
    // the right.
    for (int band = 0; band <= kBands; ++band) {
        const float t = static_cast<float>(band) / kBands;
        const float y = t * static_cast<float>(h);
        m.vertices.push_back({0, y, 0});
        m.vertices.push_back({static_cast<float>(w), y, 0});
        m.colors.push_back(ColorAt(t));
        m.colors.push_back(ColorAt(t));
    }
    for (int band = 0; band < kBands; ++band) {
        const int a = band * 2;
        // Band 0 gives triangles 0, 1, 2 and 1, 3, 2, both wound the same way.
        m.triangles.insert(m.triangles.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
}

namespace {
const bool kGradientRegistration = [] {
    ComponentType<GradientBackground>("GradientBackground")
        .Field("World", &GradientBackground::World)
        .Field("topColor", &GradientBackground::topColor)
        .Field("bottomColor", &GradientBackground::bottomColor)
        .Field("gradientLayer", &GradientBackground::gradientLayer)
        .Field("horizonGlow", &GradientBackground::horizonGlow);
    return true;
}();
}  // namespace

}  // namespace sq
