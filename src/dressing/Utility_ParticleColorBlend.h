#pragma once
// Blends a particle effect's start colour to GoalColor over BlendTime.
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class Utility_ParticleColorBlend : public Component {
public:
    Color GoalColor = Color::White();
    float BlendTime = 1;  // seconds
    bool BlendOnStart = false;

    void OnFirstFrame() override;
    void StartBlend();

private:
    Sequence Blend();
    Color _startColor = Color::White();
};

}  // namespace sq
