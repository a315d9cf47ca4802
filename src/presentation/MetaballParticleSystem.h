#pragma once
// A fountain of goo: simple particles rise from a box and fall back, and
// their positions and sizes are handed to the material ("_C1", "_ArrayLen")
// and traced together as one metaball surface, so drops merge and part.
// Particles live on (none is ever removed); after MaxParticles none is
// emitted. Cosmetic: it draws from its own random source.
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "presentation/MetaballSurface.h"

namespace sq {

class MeshRenderer;

class MetaballParticleSystem : public Component {
public:
    struct MetaballParticle {
        Vec3 Position;
        float Size = 0;
        float LifeTime = 0;  // seconds lived
        Vec3 _velocity;
        float _gravityModifier = 0;
    };

    // ---- designer fields ----
    float StartLifetime = 2;         // seconds: the size curve's time scale
    float StartSpeed = 300;          // units per second
    float StartSize = 30;            // units
    std::vector<float> SizeOverTimeCurve{1, 1};  // size factor at evenly spaced times of 0..1 of StartLifetime
    float GravityModifier = 0.5f;    // of kGravity, downward
    int MaxParticles = 40;
    Vec2 EmissionCentre{0, 0};       // local units
    Vec2 EmissionExtents{20, 0};
    float EmmisionRadius = 15;       // degrees each side of the object's up
    int RateOverTime = 10;           // particles per second
    Weak<Object> particle;           // a reference point handed to the material as "_C1"
    Vec2 SurfacePosition{-300, -300};  // local units: the area the surface is traced in
    Vec2 SurfaceSize{600, 600};
    Vec2 SurfaceResolution{60, 60};
    Color color{1, 1, 1, 1};

    // Units per second² of a GravityModifier of 1.
    static constexpr float kGravity = 981;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFrame() override;

    // ---- operations ----
    void Advance(float dt);
    const std::vector<MetaballParticle>& Particles() const { return _particles; }
    // Local position (x, y, z) and size of each particle, as the material gets them.
    const std::vector<Metaball>& ParticlePositions() const { return balls_; }

private:
    void Emit();
    float SizeFactor(float t) const;

    std::vector<MetaballParticle> _particles;
    std::vector<Metaball> balls_;
    float timeToRelease = 0;
    float timeIntervalForAParticle = 0;
    MetaballSurface surface_;
    MeshRenderer* renderer_ = nullptr;
    Random random_;
};

}  // namespace sq
