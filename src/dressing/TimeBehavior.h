#pragma once
// Slows or stops game time for a moment (a hit-stop, a slow-motion beat)
// and eases it back to normal; it leaves time alone while the game is paused.
#include "platform/Object.h"

namespace sq {

class TimeBehavior : public Component {
public:
    void OnFrame() override;

    // Time runs at `timeScale` for `pauseTime` seconds of real time, then is back at 1.
    void PauseGame(float pauseTime, float timeScale);
    // The same, easing back at `returnSpeed` (per real second) afterwards.
    void AffectTime(float maintainTime, float returnSpeed, float newTimeScale);
    bool paused = false;  // the game's pause: hands off

private:
    float _pauseTime = 0;
    float _returnSpeed = 0;  // 0: straight back to 1
    bool active_ = false;
};

}  // namespace sq
