/*
 * Registers a drawing callback for each pairing of sprite and world during static initialisation.
 * Each callback goes through one dispatcher, which looks up the world's palette and hands over to
 * the icon or scenery painter.
 */
#include "presentation/SpriteArt.h"

#include "platform/GeneratedArt.h"
#include "presentation/SpriteArtStyle.h"

namespace sq {

void DrawGameSprite(GameSprite sprite, WorldTheme world, VectorCanvas& canvas) {
    const WorldPalette& palette = PaletteOf(world);
    // Relies on enum order: icons come before Portal, scenery from Portal on. A sprite on the
    // wrong side reaches a painter's default case and draws nothing.
    if (static_cast<int>(sprite) < static_cast<int>(GameSprite::Portal))
        art::DrawIcon(sprite, palette, canvas);
    else
        art::DrawScenery(sprite, palette, canvas);
}

void art::Eyes(VectorCanvas& c, Vec2 centre, float spacing, float size, Color ink, bool smile) {
    for (const float side : {-1.0f, 1.0f}) {
        // Spacing runs between eye centres: 32 around x = 64 gives 48 and 80.
        const Vec2 eye = centre + Vec2{side * 0.5f * spacing, 0};
        c.Ellipse(eye, {0.55f * size, 0.75f * size}, ink);
        c.Circle(eye + Vec2{0.18f * size, 0.3f * size}, 0.22f * size, Color::White());
    }
    if (smile) c.Arc(centre + Vec2{0, -0.5f * size}, 0.5f * size, 210, 330, 0.22f * size, ink);
}

namespace {

const bool kGameSpritesDefined = [] {
    for (int w = 0; w < kWorldThemeCount; ++w)
        for (int s = 0; s < kGameSpriteCount; ++s) {
            const auto sprite = static_cast<GameSprite>(s);
            const auto world = static_cast<WorldTheme>(w);
            // Captured by value, as both locals end with each pass.
            GeneratedArt::Define(SpriteName(sprite, world), SpriteDesignSize(sprite),
                                 [sprite, world](VectorCanvas& c) { DrawGameSprite(sprite, world, c); });
        }
    return true;
}();

}  // namespace
}  // namespace sq
