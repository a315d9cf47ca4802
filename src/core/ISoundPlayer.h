#pragma once
// The game's one-shot effects as the player and the level's elements ask for
// them: by bank name, so the "Sound" setting and the silent start menu hold
// for everything. The music manager plays them; what sits below it knows
// only this, and asks its scene for it (Single<ISoundPlayer>); a scene
// without one is silent.
#include <string_view>

namespace sq {

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // A one-shot at `volume`; nothing for a name the bank lacks.
    virtual void PlaySound(std::string_view clipName, float volume = 1.0f) = 0;
    virtual void PlayDieSound() = 0;
};

}  // namespace sq
