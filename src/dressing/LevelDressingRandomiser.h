#pragma once
// Varies a dressing sprite once when the level starts: its angle, which of
// a few sprites it shows, its sorting layer and brightness, and whether it
// becomes a trigger. A set seed gives the same dressing every run.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Random.h"

namespace sq {

class SpriteRenderer;

class LevelDressingRandomiser : public Component {
public:
    // ---- designer fields ----
    bool SetSeed = false;
    int RandomSeed = 0;          // 0: drawn when created
    float SeedVariance = 0;      // not read
    bool AffectRotation = false;
    Vec2 RotationRange{-10, 10};  // degrees
    bool ApplyRandomSprite = false;
    std::vector<std::string> SpriteOptions;  // texture names
    bool ChangeCollider = false;
    bool RandomiseLayer = false;
    bool SetLayerOnCollision = false;
    bool Darker = false;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnTriggerEnter(Collider& other) override;

    // ---- operations ----
    // HSV value 180/255 behind (negative order) or when Darker, else 220/255.
    void AdjustBrightness();

private:
    SpriteRenderer* sprite_ = nullptr;
    Random random_;
};

}  // namespace sq
