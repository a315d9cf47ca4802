#pragma once
// A burst of small sparks thrown out along the object's up direction,
// spreading, slowing and fading: the puff of a dash into terrain or of a
// blob slipping through a one-way platform. Drawn as one generated mesh.
#include <vector>

#include "core/IEffect.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class MeshRenderer;

class ImpactBurst : public Component, public IEffect {
public:
    // ---- designer fields ----
    int Count = 14;            // sparks per burst
    float Speed = 140;         // units/s at the start
    float Spread = 70;         // degrees either side of up
    float LifeTime = 0.45f;    // seconds
    float SparkSize = 5;       // units
    Color SparkColor{1, 1, 1, 0.9f};
    bool PlayOnCreate = false;
    bool DestroyWhenDone = false;  // spawned effects remove themselves

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // ---- operations ----
    void Play() override;
    bool Playing() const { return _age < LifeTime; }

private:
    struct Spark {
        Vec2 position, velocity;
        float size = 1;
    };
    void Rebuild();

    std::vector<Spark> _sparks;
    float _age = 1e9f;
    MeshRenderer* _renderer = nullptr;
};

}  // namespace sq
