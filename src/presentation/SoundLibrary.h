#pragma once
// Every sound the game plays, generated in memory as it is first used: the effects
// and one looping music track per world and for the menu. The same clips come
// out on every run (all noise is seeded per clip).
#include <string>
#include <string_view>
#include <vector>

#include "core/SoundNames.h"
#include "platform/SoundBank.h"

namespace sq {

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
