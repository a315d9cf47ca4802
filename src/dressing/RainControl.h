#pragma once
// The rain effect's sound: its loop from the start and, now and then, a
// clap of thunder far off. Plays through the scene's SFX; silent without one.
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Sequence.h"

namespace sq {

class AudioSource;

class RainControl : public Component {
public:
    std::vector<std::string> RainSounds{"sfx/rain", "sfx/thunder"};  // the loop, then the thunder
    float ThunderVolume = 0.1f;
    int ThunderChance = 20;  // per cent, each time the timer runs out

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    // Waits `seconds`, may thunder, and starts itself again.
    void CheckToThunder(float seconds);
    int Thunders() const { return thunders_; }

private:
    Sequence ThunderTimer(float seconds);

    Weak<AudioSource> _audio;
    Weak<AudioSource> _thunder;
    Random random_;
    int thunders_ = 0;
};

}  // namespace sq
