#pragma once
// The game's generated sprites and the texture names they are drawn under:
// "art/<world>/<sprite>" ("art/swamp/coin"), usable wherever a texture is
// named (sprite renderers, interface images, materials). Every sprite exists
// in every world's palette. The presentation layer draws them; any layer
// asks for them by name.
#include <string>
#include <string_view>

#include "core/WorldPalette.h"
#include "platform/Math.h"

namespace sq {

enum class GameSprite : int {
    // HUD and menu icons
    Essence,
    Coin,
    Star,
    StarEmpty,
    Life,
    Pause,
    Reset,
    Hint,
    Back,
    Next,
    Settings,
    Panel,        // nine-sliced: see kPanelSlice
    ButtonFace,   // nine-sliced round button: see kButtonSlice
    // level pieces
    Portal,
    Tree,
    Door,
    ButtonBubble,
    Critter,
    Flower,
    Stone,
    Count
};
inline constexpr int kGameSpriteCount = static_cast<int>(GameSprite::Count);

// "essence", "coin", ...; empty for Count.
std::string_view SpriteKey(GameSprite sprite);
// "art/cuddly/coin".
std::string SpriteName(GameSprite sprite, WorldTheme world);
// The sprite's size in texture pixels at its design scale; drawn sizes keep this shape.
Vec2 SpriteDesignSize(GameSprite sprite);

// Texture pixels of the panel's and the button face's corners that nine slices keep.
inline constexpr float kPanelSlice = 40;
inline constexpr float kButtonSlice = 30;

}  // namespace sq
