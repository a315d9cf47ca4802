#pragma once
// Plays a sound effect by its bank name under the player's sound setting.
// Level elements below the presentation find it in their scene (the music
// manager answers it) and stay silent when the scene has none.
#include <string_view>

namespace sq {

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void PlaySound(std::string_view clipName, float volume) = 0;
};

}  // namespace sq
