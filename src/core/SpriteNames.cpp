#include "core/SpriteNames.h"

namespace sq {
namespace {

struct SpriteEntry {
    std::string_view key;
    Vec2 size;  // texture pixels at the design scale
};

// In the order of GameSprite. Icons share one square so that a row of them
// lines up; the level pieces have the proportions they are placed at.
constexpr SpriteEntry kSprites[kGameSpriteCount] = {
    {"essence", {128, 128}}, {"coin", {128, 128}},     {"star", {128, 128}},   {"star_empty", {128, 128}},
    {"life", {128, 128}},    {"pause", {128, 128}},    {"reset", {128, 128}},  {"hint", {128, 128}},
    {"back", {128, 128}},    {"next", {128, 128}},     {"settings", {128, 128}}, {"panel", {128, 128}},
    {"button_face", {96, 96}}, {"portal", {192, 256}}, {"tree", {256, 320}},  {"door", {128, 224}},
    {"button_bubble", {128, 96}}, {"critter", {128, 112}}, {"flower", {96, 144}}, {"stone", {128, 96}},
};

}  // namespace

std::string_view SpriteKey(GameSprite sprite) {
    const int i = static_cast<int>(sprite);
    return i >= 0 && i < kGameSpriteCount ? kSprites[i].key : std::string_view{};
}

std::string SpriteName(GameSprite sprite, WorldTheme world) {
    std::string name = "art/";
    name += ThemeName(world);
    name += '/';
    name += SpriteKey(sprite);
    return name;
}

Vec2 SpriteDesignSize(GameSprite sprite) {
    const int i = static_cast<int>(sprite);
    return i >= 0 && i < kGameSpriteCount ? kSprites[i].size : Vec2{};
}

}  // namespace sq
