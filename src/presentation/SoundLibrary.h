#pragma once
// Every sound the game plays, generated in memory as it is first used: the effects
// and one looping music track per world and for the menu. The same clips come
// out on every run (all noise is seeded per clip).
#include <string>
#include <string_view>
#include <vector>

#include "platform/SoundBank.h"

namespace sq {

namespace sounds {
inline constexpr std::string_view Jump = "sfx/jump";
inline constexpr std::string_view Land = "sfx/land";
inline constexpr std::string_view Dash = "sfx/dash";
inline constexpr std::string_view Squash = "sfx/squash";
inline constexpr std::string_view Dent = "sfx/dent";
inline constexpr std::string_view Reform = "sfx/reform";
inline constexpr std::string_view Beam = "sfx/beam";
inline constexpr std::string_view Death = "sfx/death";
inline constexpr std::string_view Impact = "sfx/impact";
inline constexpr std::string_view Essence = "sfx/essence";
inline constexpr std::string_view Coin = "sfx/coin";
inline constexpr std::string_view Button = "sfx/button";
inline constexpr std::string_view Door = "sfx/door";
inline constexpr std::string_view Breakable = "sfx/breakable";
inline constexpr std::string_view WaterSplash = "sfx/water_splash";
inline constexpr std::string_view Laser = "sfx/laser";
inline constexpr std::string_view Vent = "sfx/vent";  // loops seamlessly, for a running vent
inline constexpr std::string_view UiClick = "sfx/ui_click";
inline constexpr std::string_view Bounce = "sfx/bounce";  // a springy platform struck

inline constexpr std::string_view MusicMenu = "music/menu";
inline constexpr std::string_view MusicWorld1 = "music/world1";  // Cuddly
inline constexpr std::string_view MusicWorld2 = "music/world2";  // Swamp
inline constexpr std::string_view MusicWorld3 = "music/world3";  // Snow
inline constexpr std::string_view MusicWorld4 = "music/world4";  // Crystal
inline constexpr std::string_view MusicWorld5 = "music/world5";  // the final world
}  // namespace sounds

class SoundLibrary {
public:
    static const std::vector<std::string>& EffectNames();
    static const std::vector<std::string>& MusicNames();
    // Clips meant to be played with Loop on (every music track and the vent).
    static bool Loops(std::string_view name);
    // "music/world" + world for worlds 1..5; the menu track for anything else.
    static std::string MusicForWorld(int world);

    // Generates one clip by name; an empty clip for a name not in the lists.
    static AudioClip Generate(std::string_view name);
    // Generates every clip into the bank (skipped when it already holds them).
    static void Fill(SoundBank& bank);
    // Has the bank generate each clip when it is first asked for: what the
    // game starts with (the whole library takes a noticeable while to make).
    static void Provide(SoundBank& bank);
};

}  // namespace sq
