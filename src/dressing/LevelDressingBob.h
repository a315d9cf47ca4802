#pragma once
// A decoration that drifts from side to side for ever.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class LevelDressingBob : public Component {
public:
    bool BobX = true, BobY = false;  // not read: it bobs along x
    Vec2 BobXValues{-10, 10};        // from, to: units
    float BobXTime = 3;              // period, seconds

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Vec3 _startPosition{};
    float _offset = 0;
};

}  // namespace sq
