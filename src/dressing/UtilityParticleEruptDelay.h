#pragma once
// Plays the object's particle effect DelayTime seconds after it starts.
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class UtilityParticleEruptDelay : public Component {
public:
    float DelayTime = 0.5f;  // seconds

    void OnFirstFrame() override;

private:
    Sequence Erupt();
};

}  // namespace sq
