#pragma once
// A rectangular body of water (its unit square scaled to its size, pivot at
// the bottom-left corner). Its top edge is a chain of surface points, one
// per 20 units, that spring back to rest and pass waves to their
// neighbours; the drawn body is re-triangulated from the moving outline
// every physics step while the surface moves. Rays cast up from its bottom
// find the blob and lift and brake it; the first full dive since the blob
// came in splashes the surface and throws up spray. While the blob is in
// the water's volume its dashes go at half speed. Not a platform: the blob's
// dispatch is told UNDEFINED and leaves it to the water.
#include <cstdint>
#include <vector>

#include "core/AnimationPoint.h"
#include "core/ICollision.h"
#include "core/IResetable.h"
#include "core/Triangulator.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class BoxCollider;
class Collider;
class IPassenger;
class MeshRenderer;
class ParticleSystem;

class WaterPlatform : public Component, public ICollision, public IResetable {
public:
    // ---- designer fields ----
    float MaxBouyancyForce = 0;    // units/s² of lift while the blob is partly under
    float Drag = 0;                // units/s² of vertical braking at 1000 units/s and more
    float PercentageDecay = 0.1f;  // share of a surface swing left after TimeDecay
    float TimeDecay = 0.1f;        // seconds
    float Frequency = 4;           // surface swings per second
    float Spread = 0.3f;           // share of a height difference passed to a neighbour
    Weak<Object> SplashParticles;  // a particle system moved to each splash and burst there
    Color WaterColor{0.36f, 0.72f, 0.95f, 0.62f};
    std::string SplashSound = "sfx/water_splash";

    // One surface point per this many units of width; narrower is refused.
    static constexpr int kUnitsPerPoint = 20;
    static constexpr float kMinWidth = 40;
    // The detection rays: one per 12 units, starting 22 up from the bottom,
    // reaching 10 short of the height above that (12 above the surface).
    static constexpr int kRaySpacing = 12;
    static constexpr float kRayStart = 22;
    static constexpr float kRayShort = 10;
    // A ray that meets the blob nearer than this started inside it.
    static constexpr float kRayMinHit = 3;
    // Lift when the blob is wholly under, units/s².
    static constexpr float kFullLift = 3000;
    // A narrow blob (18 units or less) feels a third of the lift, one of 78 or more all of it.
    static constexpr float kNarrowBlob = 18;
    static constexpr float kLiftWidthRange = 60;
    static constexpr float kNarrowLiftShare = 0.33333f;
    // Vertical speeds at which drag and the splash are strongest, units/s.
    static constexpr float kFullDragSpeed = 1000;
    static constexpr float kFullSplashSpeed = 2400;
    // Surface kick of a splash, local units/s, slow to fast.
    static constexpr float kSplashImpulseMin = 0.2f;
    static constexpr float kSplashImpulseMax = 5;
    static constexpr int kWavePasses = 6;
    // Points nearer rest than this (local units, and per second) count as still.
    static constexpr float kAtRest = 1e-4f;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;
    void DumpState(StateDump& root) const override;

    // ---- ICollision ----
    COLLISIONTYPE GetCollisionType() const override { return COLLISIONTYPE::UNDEFINED; }

    // ---- operations ----
    // One spring and wave step of the surface, then the mesh.
    void UpdateMesh();
    // Finds the blob with the rays; true when one met it (and lifted it).
    bool RayCasts();
    void Buoyancy(IPassenger& player);
    void Splash(IPassenger& player);
    // The surface flat and still, and the blob counted as out (puzzle reset).
    void Reset() override;

    // Outline, local space: 0 and n + 1 the bottom corners, 1..n the surface.
    const std::vector<AnimationPoint>& Waves() const { return _waves; }
    int WaterState() const { return _waterState; }
    int Splashes() const { return _splashes; }
    bool Still() const { return _still; }

private:
    void BuildWaves();
    void WriteMesh();
    void SetInWater(Collider& other, bool inside);

    float _rayHeight = 0;
    std::vector<AnimationPoint> _waves;
    std::vector<Vec3> _vertices;
    std::vector<int> _triangles;
    std::vector<int> _triangulatorWork;
    Triangulator _tr;
    MeshRenderer* _meshRenderer = nullptr;
    BoxCollider* _volume = nullptr;
    std::vector<Collider*> _nearby;  // reused by the look before the rays
    int _waterState = 0;  // 0: not fully under since it came in; 1, 2: has been
    int _splashes = 0;
    bool _still = false;  // the surface is at rest: no spring step, no new mesh
    uint32_t _playerMask = 0;
};

}  // namespace sq
