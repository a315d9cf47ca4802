#include "core/WorldPalette.h"

namespace sq {
namespace {

constexpr Color Hex(unsigned rgb, float alpha = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Each world keeps to a few related hues, light and soft, with its ink dark
// enough that eyes and rims read on every ground.
constexpr WorldPalette kPalettes[kWorldThemeCount] = {
    // Cuddly: candy pinks on warm cream and fresh greens.
    {WorldTheme::Cuddly, Hex(0xFBE3EC), Hex(0xFF8FA3), Hex(0x9A8FB8), Hex(0xFFD35C), Hex(0xFFF1B8),
     Hex(0xFFFFFF), Hex(0xFFB3C6), Hex(0xFF8FA3), Hex(0xFFD1DC), Hex(0x8FD3FF), Hex(0x7FD67F), Hex(0xC8F5B0),
     Hex(0xFFF6F0), Hex(0xFF9EB5), Hex(0xFFC94D), Hex(0x9FE8FF),
     Hex(0xFFD6E4), Hex(0xFFF4E6), Hex(0x8CCF6E), Hex(0x5DBB63), Hex(0xB07A52), Hex(0xFF7EA8), Hex(0xFFE27A),
     Hex(0xC9B8C9), Hex(0xFFB36B), Hex(0xFF9AD5), Hex(0x3A2840)},
    // Swamp: moss and teal under a dusky violet, glowing lime essences.
    {WorldTheme::Swamp, Hex(0x2E4A48), Hex(0x8EDB6B), Hex(0x6B6A8F), Hex(0xD7F25C), Hex(0xF0FFB0),
     Hex(0xE8FFD0), Hex(0xB6F08A), Hex(0x8EDB6B), Hex(0xC6F2A0), Hex(0x7A6BD0), Hex(0xE0A94F), Hex(0xF6D68F),
     Hex(0xE9F1DF), Hex(0x7BB58C), Hex(0xD7F25C), Hex(0xB99CFF),
     Hex(0x3F5F6B), Hex(0x7E9E7A), Hex(0x5E7D4B), Hex(0x3F8A5A), Hex(0x6E5640), Hex(0xB38CFF), Hex(0xF4E06D),
     Hex(0x7F8C7A), Hex(0xD08BE0), Hex(0xA6F06E), Hex(0x1E2A2A)},
    // Snow: icy blues and white, rosy accents against the cold.
    {WorldTheme::Snow, Hex(0xDDEFFC), Hex(0x8FC9FF), Hex(0x8A9BB8), Hex(0x7FE8FF), Hex(0xE6FCFF),
     Hex(0xFFFFFF), Hex(0xC2E6FF), Hex(0x8FC9FF), Hex(0xE3F3FF), Hex(0x5A7BFF), Hex(0xFF8FB0), Hex(0xFFD6E2),
     Hex(0xF7FBFF), Hex(0x8CC2F0), Hex(0xFFB3C9), Hex(0xB6F2FF),
     Hex(0xB9DCF7), Hex(0xF4FAFF), Hex(0xEAF4FB), Hex(0x6FB8A8), Hex(0x8A6E5E), Hex(0xFF9EC4), Hex(0xFFF0A8),
     Hex(0xA9B9CC), Hex(0x9CC7F2), Hex(0x8EE8FF), Hex(0x26304A)},
    // Crystal: violet and magenta gems with cyan light.
    {WorldTheme::Crystal, Hex(0x2A2350), Hex(0xC79BFF), Hex(0x6C5C9E), Hex(0x6FF2F0), Hex(0xD4FFFE),
     Hex(0xF4E8FF), Hex(0xFF9BE8), Hex(0xC79BFF), Hex(0x8EF0FF), Hex(0xFF6FB0), Hex(0x6FF2F0), Hex(0xC6FFFB),
     Hex(0xF3EEFF), Hex(0xA98BEA), Hex(0x6FF2F0), Hex(0xFF9BE8),
     Hex(0x3B2D6E), Hex(0x7A5BB0), Hex(0x6A56A8), Hex(0x4FC2C0), Hex(0x5A4A80), Hex(0xFF8AD8), Hex(0xBFFFFA),
     Hex(0x9A8CC8), Hex(0xFFB06F), Hex(0xE08BFF), Hex(0x1B1535)},
    // Final: the night of the healed world, warm gold over deep blue and rose.
    {WorldTheme::Final, Hex(0x1F2247), Hex(0xFF8FA3), Hex(0x5D5F8F), Hex(0xFFC76B), Hex(0xFFF0C8),
     Hex(0xFFF4E0), Hex(0xFFB56B), Hex(0xFFC76B), Hex(0xFF8FA3), Hex(0xFFE08A), Hex(0xFF8F6B), Hex(0xFFD2A8),
     Hex(0xFFF3E8), Hex(0xF0A0B8), Hex(0xFFC76B), Hex(0xFFE6A8),
     Hex(0x2B2D5C), Hex(0x8A5C8C), Hex(0x4A3F6E), Hex(0xE27A9A), Hex(0x6B4A5C), Hex(0xFFC76B), Hex(0xFFF2C0),
     Hex(0x8C84A8), Hex(0xFF9F7A), Hex(0xFFD27A), Hex(0x1A1430)},
};

}  // namespace

const WorldPalette& PaletteOf(WorldTheme world) {
    const int i = static_cast<int>(world);
    return kPalettes[i >= 0 && i < kWorldThemeCount ? i : 0];
}

WorldTheme ThemeOfWorld(int worldNumber) {
    return worldNumber >= 1 && worldNumber <= kWorldThemeCount ? static_cast<WorldTheme>(worldNumber - 1)
                                                               : WorldTheme::Cuddly;
}

const WorldPalette& PaletteOfWorld(int worldNumber) { return PaletteOf(ThemeOfWorld(worldNumber)); }

std::string_view ThemeName(WorldTheme world) {
    switch (world) {
        case WorldTheme::Cuddly: return "cuddly";
        case WorldTheme::Swamp: return "swamp";
        case WorldTheme::Snow: return "snow";
        case WorldTheme::Crystal: return "crystal";
        case WorldTheme::Final: return "final";
    }
    return "cuddly";
}

}  // namespace sq
