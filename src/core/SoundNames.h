#pragma once
// The bank names of the game's sounds. The sound library makes a clip under
// each; the player, the terrain and the mechanisms ask for them by name.
#include <string_view>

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
inline constexpr std::string_view Rain = "sfx/rain";      // loops seamlessly, for falling rain
inline constexpr std::string_view Thunder = "sfx/thunder";  // a far clap and its rumble

inline constexpr std::string_view MusicMenu = "music/menu";
inline constexpr std::string_view MusicWorld1 = "music/world1";  // Cuddly
inline constexpr std::string_view MusicWorld2 = "music/world2";  // Swamp
inline constexpr std::string_view MusicWorld3 = "music/world3";  // Snow
inline constexpr std::string_view MusicWorld4 = "music/world4";  // Crystal
inline constexpr std::string_view MusicWorld5 = "music/world5";  // the final world
}  // namespace sounds

}  // namespace sq
