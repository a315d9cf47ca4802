// The game's generated sprites: every sprite exists in every world under its
// own name, is drawn (not an empty image), stays inside its texture (nothing
// cut off at a border), and the worlds' palettes tell them apart.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/SpriteNames.h"
#include "core/WorldPalette.h"
#include "platform/GeneratedArt.h"

namespace sq {
namespace {

// Coverage of the outermost pixel ring of an image: what a piece cut off at
// its texture's border leaves there.
// Returns the most covered of them and where it is.
float BorderAlpha(const ArtImage& image, int& worstX, int& worstY) {
    float worst = -1;
    const auto look = [&](int x, int y) {
        const float a = static_cast<float>(image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3]) / 255.0f;
        if (a > worst) {
            worst = a;
            worstX = x;
            worstY = y;
        }
    };
    for (int x = 0; x < image.width; ++x) {
        look(x, 0);
        look(x, image.height - 1);
    }
    for (int y = 0; y < image.height; ++y) {
        look(0, y);
        look(image.width - 1, y);
    }
    return worst;
}

TEST(SpriteArtTest, EverySpriteIsDrawnInEveryWorldInsideItsTexture) {
    std::set<std::string> names;
    for (int w = 0; w < kWorldThemeCount; ++w)
        for (int s = 0; s < kGameSpriteCount; ++s) {
            const auto sprite = static_cast<GameSprite>(s);
            const std::string name = SpriteName(sprite, static_cast<WorldTheme>(w));
            SCOPED_TRACE(name);
            EXPECT_TRUE(names.insert(name).second) << "two sprites share a name";
            ASSERT_TRUE(GeneratedArt::Knows(name));
            EXPECT_EQ(GeneratedArt::Size(name), SpriteDesignSize(sprite));
            const ArtImage image = GeneratedArt::Draw(name, 1);
            ASSERT_EQ(image.width, static_cast<int>(SpriteDesignSize(sprite).x));
            size_t covered = 0;
            for (size_t i = 3; i < image.rgba.size(); i += 4) covered += image.rgba[i] > 128;
            EXPECT_GT(covered, image.rgba.size() / 4 / 8) << "hardly anything drawn";
            int x = 0, y = 0;
            EXPECT_LT(BorderAlpha(image, x, y), 0.5f) << "cut off at the texture's edge, pixel " << x << ", " << y;
        }
}

TEST(SpriteArtTest, WorldsPaintTheSameSpriteDifferently) {
    for (const GameSprite sprite : {GameSprite::Pause, GameSprite::Tree, GameSprite::Critter, GameSprite::Panel}) {
        std::set<std::vector<uint8_t>> looks;
        for (int w = 0; w < kWorldThemeCount; ++w)
            looks.insert(GeneratedArt::Draw(SpriteName(sprite, static_cast<WorldTheme>(w)), 0.5f).rgba);
        EXPECT_EQ(looks.size(), static_cast<size_t>(kWorldThemeCount)) << SpriteKey(sprite);
    }
    // Level numbers pick the palette: world 3 is Snow, anything else the first.
    EXPECT_EQ(ThemeOfWorld(3), WorldTheme::Snow);
    EXPECT_EQ(ThemeOfWorld(5), WorldTheme::Final);
    EXPECT_EQ(ThemeOfWorld(0), WorldTheme::Cuddly);
    EXPECT_EQ(SpriteName(GameSprite::Coin, WorldTheme::Swamp), "art/swamp/coin");
}

}  // namespace
}  // namespace sq
