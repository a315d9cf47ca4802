#pragma once
// A stone or block that shakes when the blob dashes into it: full shaking
// for a moment, then dying away toward its rest place.
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Random.h"

namespace sq {

class LevelDressingShudder : public Component {
public:
    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override;

    // ---- operations ----
    // Shakes by up to `shudderOffset` (x, y units) for `shudderTime` seconds,
    // then dies away by `lerpSpeed` a frame, or stops at once without `lerpDown`.
    void Shudder(Vec2 shudderOffset, float shudderTime, bool lerpDown, float lerpSpeed);
    Vec3 Offset() const { return _curShudderOffset; }

private:
    Vec2 _shudderRange{};
    float _curTime = 0;
    float _lerpSpeed = 1;
    Vec3 _startPostion{};
    Vec3 _curShudderOffset{};
    Random random_;
};

}  // namespace sq
