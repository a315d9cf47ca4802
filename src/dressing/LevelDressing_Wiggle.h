#pragma once
// A flower or plant that swings about its foot when the blob brushes or
// dashes through it, an air stream blows on it or a gust of wind passes:
// the swing grows quickly toward its goal and dies away geometrically.
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Random.h"

namespace sq {

class Renderer;

class LevelDressing_Wiggle : public Component {
public:
    // ---- designer fields ----
    bool AllowWiggle = true;
    float StartWiggleSize = 12;          // degrees; randomised once when created
    Vec2 WiggleSizeRange{2.5f, 90};      // clamp of the randomised StartWiggleSize, degrees
    float PercDecay = 0.97f;             // the goal swing is multiplied by this every frame
    Vec2 SpeedModRange{0.8f, 1.2f};
    Vec2 SizeModRange{0.8f, 1.2f};
    Vec2 TimeRange{0.6f, 1.1f};          // swing period, seconds
    float DashSizeMod = 2;               // swing factor when the blob dashes through
    float DashDecayMod = 0.99f;          // decay after a dash
    float PlayerSpecificShakeMod = 1.5f; // swing factor for a small plant the blob touches
    bool AddPolygonCollider = true;      // a trigger the size of the sprite when there is no collider
    bool ChangeRenderLayer = false;      // a random sorting layer when created
    bool unParentOnPlay = false;         // under the shared "Flower Parent" when created
    bool WindSet = false;                // the current gust has shaken this plant

    // ---- engine calls ----
    void OnCreate() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

    // ---- operations ----
    void TriggerWiggle(float wiggleBonus);
    // A particle struck the plant.
    void ParticleHit();
    bool IsWiggling() const { return _isWiggling; }
    float CurrentWiggle() const { return _curWiggle; }
    float GoalWiggle() const { return _goalWiggle; }

private:
    Renderer* _render = nullptr;
    Random random_;
    bool _isWiggling = false;
    float _curWiggle = 0, _goalWiggle = 0;
    float _startAngle = 0;
    float _instanceSpeedMod = 1, _instanceSizeMod = 1;
    float _curTime = 1;
    float _offset = 0;
    float _startDecayMod = 0.97f;
};

}  // namespace sq
