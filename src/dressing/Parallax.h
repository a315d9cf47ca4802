#pragma once
// A backdrop layer that drifts against the blob's direction of travel at a
// constant speed, whatever the blob's own speed.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class Character2DPhysics;

class Parallax : public Component {
public:
    float Speed = 20;  // units per second
    bool TranslateX = true;
    bool TranslateY = true;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Weak<Character2DPhysics> _player;
};

}  // namespace sq
