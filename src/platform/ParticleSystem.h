#pragma once
// A particle system: an emitter that throws out short-lived particles from a
// shape, moves them under gravity and drag, and draws them all as one batch,
// their size, colour and alpha following curves over their life.
//
// Particles live in a pool of MaxParticles made once; a full pool drops new
// particles instead of growing. The random draws come from the system's own
// stream, seeded from the scene's random source when the system is created
// (or from Seed), so the same scene and seed give the same particles and
// particles never shift the game's own random draws.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Render.h"

namespace sq {

enum class EmitShape { Point, Circle, Box, Edge };
// Dot: a round particle with a smooth edge. Square: a rounded square
// (confetti). Soft: a round glow fading from its centre (sparkles, dust).
enum class ParticleLook { Dot, Square, Soft };

class ParticleSystem : public Renderer {
public:
    // ---- designer fields ----
    bool PlayOnCreate = true;
    bool Looping = true;
    float Duration = 1;            // seconds of one emission cycle
    float Rate = 10;               // particles per second while emitting
    std::vector<Vec2> Bursts;      // (seconds into the cycle, count)
    int MaxParticles = 200;
    EmitShape Shape = EmitShape::Point;
    float Radius = 10;             // units: circle radius
    Vec2 BoxSize{20, 20};          // units: box; the edge is BoxSize.x long, along x
    bool FromRim = false;          // circle and box: emit from the outline only
    float LifeTimeMin = 1;         // seconds
    float LifeTimeMax = 1;
    float SpeedMin = 50;           // units/s
    float SpeedMax = 50;
    float Direction = 90;          // degrees from +x (90 = up), in the emitter's frame
    float Spread = 180;            // degrees either side of Direction
    Vec2 Gravity{0, 0};            // units/s², world axes
    float Drag = 0;                // share of speed lost per second
    float SizeMin = 6;             // units across at birth
    float SizeMax = 6;
    std::vector<float> SizeOverLife;   // size factors, evenly spaced over life; empty: 1
    std::vector<float> AlphaOverLife;  // alpha factors, likewise
    Color StartColor = Color::White();
    Color EndColor = Color::White();   // the start colour is multiplied toward this over life
    bool WorldSpace = true;        // false: particles ride along with the emitter
    bool UnscaledTime = false;     // menus: particles move while the game is paused
    ParticleLook Look = ParticleLook::Dot;
    bool DestroyWhenDone = false;  // spawned one-shot effects remove their object
    int Seed = 0;                  // 0: from the scene's random source

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void Draw(RenderPass& pass) override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    // Starts a new emission cycle (bursts fire again).
    void Play();
    // No more emission; live particles play out.
    void Stop();
    // Removes every live particle at once.
    void Clear();
    // `count` particles now, on top of the rate and bursts.
    void Emit(int count);
    // Colour of particles born from now on (those alive keep theirs); a
    // "_StartColor" set on the material wins over StartColor.
    void SetStartColor(Color color) { StartColor = color; }
    void Reseed(uint64_t seed) { random_.Seed(seed); }
    // Advances by `seconds` (the frame call does this with the frame's time).
    void Simulate(float seconds);

    bool Emitting() const { return emitting_; }
    // Emitting or with particles alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Bounds of the live particles in world units (empty when none).
    Bounds ParticleBounds() const;

    struct Particle {
        Vec2 position;  // world units, or the emitter's frame in local space
        Vec2 velocity;
        float age = 0;
        float life = 1;
        float size = 1;
        Color color;
    };
    const std::vector<Particle>& Particles() const { return particles_; }

private:
    void EnsurePool();
    void Spawn(int count);
    Vec2 ShapePoint(Vec2& outward);
    void BuildGeometry(RenderPass& pass);

    std::vector<Particle> particles_;
    Random random_;
    bool emitting_ = false;
    bool seeded_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;  // fraction of a particle owed by the rate
    size_t nextBurst_ = 0;
    std::vector<Vec2> sortedBursts_;
};

}  // namespace sq
