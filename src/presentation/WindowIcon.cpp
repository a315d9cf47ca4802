#include "presentation/WindowIcon.h"

#include <algorithm>

#include "core/WorldPalette.h"
#include "platform/VectorCanvas.h"

namespace sq {

std::vector<uint8_t> DrawWindowIcon(int size) {
    size = std::max(size, 8);
    // Drawn on a unit square: the blob at rest, wider than tall, sitting
    // low, its corners well rounded, in the first world's colours.
    const WorldPalette& palette = PaletteOf(WorldTheme::Cuddly);
    VectorCanvas canvas({1, 1}, static_cast<float>(size));
    canvas.RoundedRect(Bounds::FromCenterSize({0.5f, 0.44f}, {0.88f, 0.68f}), 0.3f, palette.MainColor);
    const Vec2 eyeRadii{0.055f, 0.1f};
    for (const Vec2 eye : {Vec2{0.38f, 0.5f}, Vec2{0.62f, 0.5f}}) {
        canvas.Ellipse(eye, eyeRadii, palette.Ink);
        canvas.Ellipse(eye + Vec2{0.02f, 0.04f}, eyeRadii * 0.35f, Color::White());
    }
    return canvas.Rgba();
}

}  // namespace sq
