#pragma once
// The colours of each world, one table every layer reads: the player's
// colour set-up, mechanisms (water, doors, lasers), the HUD and menus, the
// dressing and the generated sprites. The first sixteen are the colours a
// world's settings give the game; the rest are what its art is painted with.
// Worlds are numbered as levels are (1..5); the fifth is the final world,
// healed at the ending.
#include <string_view>

#include "platform/Math.h"

namespace sq {

// Numbered like WorldType (Cuddly 0 ... Crystal 3), with the final world after them.
enum class WorldTheme : int { Cuddly = 0, Swamp = 1, Snow = 2, Crystal = 3, Final = 4 };
inline constexpr int kWorldThemeCount = 5;

struct WorldPalette {
    WorldTheme World = WorldTheme::Cuddly;
    // ---- the world's settings ----
    Color CameraBackground;
    Color MainColor;               // the blob's body
    Color NonSquash;               // terrain that cannot be squashed
    Color CollectibleColor;        // essences
    Color CollectibleGlowColor;
    Color MainEyeParticleColor;
    Color AccentEyeParticleColor;
    Color MainDashParticleColor;
    Color AccentDashParticleColor;
    Color CrystalizePlayer;        // the blob's colour when it dies
    Color ButtonColor;
    Color ButtonParticleColor;
    Color MenuBaseColor;           // panels
    Color MenuSecondaryColor;      // buttons on panels
    Color MenuSelectedColor;       // the chosen entry
    Color ResetBeamColor;
    // ---- the world's art ----
    Color SkyTop;
    Color SkyBottom;
    Color Ground;
    Color Foliage;
    Color Bark;
    Color Petal;
    Color PetalCentre;
    Color Stone;
    Color Critter;
    Color PortalGlow;
    Color Ink;  // eyes, pupils and the darkest lines
};

const WorldPalette& PaletteOf(WorldTheme world);
// The palette of a world number (1..5, as in "World-3-2"); world 1's outside that range.
const WorldPalette& PaletteOfWorld(int worldNumber);
WorldTheme ThemeOfWorld(int worldNumber);
// "cuddly", "swamp", "snow", "crystal", "final": how sprite names spell the world.
std::string_view ThemeName(WorldTheme world);

// Colour helpers the art and the palette share: towards black or white by `amount` (0..1).
constexpr Color Darker(Color c, float amount) { return {c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a}; }
constexpr Color Lighter(Color c, float amount) {
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

}  // namespace sq
