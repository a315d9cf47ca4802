#pragma once
// A beam from an emitter along the emitter's up direction to the first thing
// on its blocker layers. It is cast again every frame, after everything has
// moved, so it ends exactly where a moving block or a dented wall is now:
// the drawn beam stops at the hit, a spark sits there and two side boxes
// stretch along it. When the first thing it meets is the player, the player
// dies crystallised in the laser's colour. Off screen it is switched off and
// costs nothing (ComponentDisabler).
#include <array>
#include <cstdint>
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Physics.h"

namespace sq {

class BoxCollider;
class ComponentDisabler;
class MeshRenderer;
class ParticleSystem;

class Laser : public Component {
public:
    // ---- designer fields ----
    uint32_t LaserBlockerLayers = 0;                 // what stops the beam (the player's layer too where it kills)
    Color PlayerCrystalizeColor{1, 0.3f, 0.42f, 1};  // the beam's colour and the player's death colour
    float LaserOffset = 10;                          // units from the emitter's position to the beam's start
    float LASER_LENGTH = 2000;                       // units: the longest beam
    float BeamWidth = 14;                            // units across the drawn beam, glow included
    // Kept for levels; the beam's sound is the bank's laser zap.
    std::string LaserGeneralSound, LaserHitLaserSound, LaserHitPlatformSound;
    float GeneralVolume = 1;

    // The side boxes reach this far (local units) back behind the emitter
    // and lie this far either side of the beam.
    static constexpr float kBoxBack = 30;
    static constexpr float kBoxSide = 5;
    static constexpr float kBoxWidth = 10;
    // The spark sits in front of what it lights.
    static constexpr float kSparkDepth = -5;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnAfterFrame() override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    // The beam's colour on the beam, its glow and the spark.
    void SetColors();
    void SetVolume(float) {}
    // Casts this frame's beam unless it already has (a synchronised laser
    // asks its leader first).
    void EnsureCast();
    // Beams that follow this one reach no farther than it (SynchronizedLaser).
    void FollowLength(Laser* leader) { _leader = leader; }

    Vec3 Direction() const { return _laserDirection; }
    Vec3 BeamStart() const;
    // World units from the beam's start to its end (the hit, or the longest beam).
    float Length() const { return _length; }
    bool HasHit() const { return _hasHit; }
    Vec3 HitPoint() const { return BeamStart() + _laserDirection * _length; }
    // What stops the beam (null when nothing does).
    const Collider* Blocker() const { return _hasHit ? _blocker.get() : nullptr; }
    bool OnScreen() const;
    BoxCollider* RightCollider() const { return _rightBoxCollider; }
    BoxCollider* LeftCollider() const { return _leftBoxCollider; }

private:
    void Cast();
    void BuildEmitter();
    void BuildBeam();
    void BuildSpark();
    void BuildColliders();
    void StretchBeam(float length);
    void PlaceSpark(bool on, Vec3 at);

    float scale = 1;
    std::array<RayHit, 1> _rayArray{};
    bool _hasHit = false;
    Weak<Collider> _blocker;
    Vec3 _laserDirection{0, 1, 0};
    float _length = 0;
    float _boxHeight = -1;  // local units the side boxes last got
    uint64_t _castFrame = ~uint64_t{0};
    bool _hitPlayer = false;  // last frame's first hit was the player
    bool _sparkOn = false;
    Laser* _leader = nullptr;
    MeshRenderer* _emitter = nullptr;
    MeshRenderer* _beam = nullptr;
    Object* _particleSystem = nullptr;  // the spark at the hit
    ParticleSystem* _sparks = nullptr;
    BoxCollider* _rightBoxCollider = nullptr;
    BoxCollider* _leftBoxCollider = nullptr;
    ComponentDisabler* _disabler = nullptr;
};

}  // namespace sq
