#pragma once
// The spinner shown while a fade holds the screen black: a ring of dots
// that swell in turn. It runs on real time, so it turns while the game's
// time stands still.
#include <vector>

#include "platform/Object.h"

namespace sq {

class UiRect;

class LoadingIcon : public Component {
public:
    // ---- designer fields ----
    float TurnsPerSecond = 0.8f;

    // ---- engine calls ----
    void OnEnable() override;

    // The dots, in the order they swell (made by the overlay or the scene).
    std::vector<Weak<UiRect>> Dots;

private:
    void OnFrame() override;
    double _phase = 0;  // turns
};

}  // namespace sq
