#include "presentation/WindowIcon.h"

#include <algorithm>

#include "core/WorldPalette.h"
#include "platform/GeneratedArt.h"
#include "platform/VectorCanvas.h"

namespace sq {
namespace {

constexpr float kBlobTextureSize = 128;  // texture pixels at the design scale

// On a square of side `unit`: the blob at rest, wider than tall, sitting
// low, its corners well rounded, in the first world's colours.
void DrawBlob(VectorCanvas& canvas, float unit) {
    const WorldPalette& palette = PaletteOf(WorldTheme::Cuddly);
    canvas.RoundedRect(Bounds::FromCenterSize(Vec2{0.5f, 0.44f} * unit, Vec2{0.88f, 0.68f} * unit), 0.3f * unit,
                       palette.MainColor);
    const Vec2 eyeRadii = Vec2{0.055f, 0.1f} * unit;
    for (const Vec2 eye : {Vec2{0.38f, 0.5f}, Vec2{0.62f, 0.5f}}) {
        canvas.Ellipse(eye * unit, eyeRadii, palette.Ink);
        canvas.Ellipse((eye + Vec2{0.02f, 0.04f}) * unit, eyeRadii * 0.35f, Color::White());
    }
}

const bool kBlobDefined = [] {
    GeneratedArt::Define(kBlobTexture, {kBlobTextureSize, kBlobTextureSize},
                         [](VectorCanvas& canvas) { DrawBlob(canvas, kBlobTextureSize); });
    return true;
}();

}  // namespace

std::vector<uint8_t> DrawWindowIcon(int size) {
    size = std::max(size, 8);
    VectorCanvas canvas({1, 1}, static_cast<float>(size));
    DrawBlob(canvas, 1);
    return canvas.Rgba();
}

}  // namespace sq
