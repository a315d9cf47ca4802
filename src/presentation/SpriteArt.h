#pragma once
// The game's generated sprites: every GameSprite in every world's palette,
// defined as generated art under SpriteName(sprite, world) while the library
// loads, so any renderer can name them. The icons are drawn here, the level
// pieces in SpriteArtScenery.cpp.
#include "core/SpriteNames.h"
#include "platform/VectorCanvas.h"

namespace sq {

// Draws `sprite` as `world` paints it on a canvas of its design size (at any scale).
void DrawGameSprite(GameSprite sprite, WorldTheme world, VectorCanvas& canvas);

namespace art {
void DrawIcon(GameSprite sprite, const WorldPalette& palette, VectorCanvas& c);
void DrawScenery(GameSprite sprite, const WorldPalette& palette, VectorCanvas& c);
}  // namespace art

}  // namespace sq
