#pragma once
// A reset beam: a box trigger with a head at its base whose rays, shot along
// the beam, reform every dented deformable platform they reach (throwing a
// blob that sits in the dent out of it) and set the platform's outline
// pulsing; a squashed blob passing through is given back its round shape.
#include <array>
#include <cstdint>
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Physics.h"

namespace sq {

class BoxCollider;
class DeformablePlatform;
class MeshRenderer;

class ResetShapeField : public Component {
public:
    // ---- designer fields ----
    std::string ResetShapeSoundEvent;
    uint32_t PlatformMask = 0;    // layers the rays test (designer: layer names; default "Platform")
    bool ResetPlatforms = false;  // the beam reforms platforms
    bool DoSideRayChecks = true;  // two more rays beside the centre one
    float SideRayWidth = 0;       // units sideways of the extra rays; 0 derives it from the width
    Color BeamColor{0.55f, 0.95f, 0.85f, 1};  // the beam's glow

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;

    // ---- operations ----
    void SetUpRays();
    void ResetPlatformsCheck();
    // The first platform-layer collider along the beam from `pos`, or null.
    Collider* ShootRay(Vec3 pos);
    // The platform a ray that met `met` reforms, or null.
    static DeformablePlatform* DeformableOf(const Collider& met);
    void ReformPlatform(DeformablePlatform& dPlat);
    // Flash: the glow at full strength, resting its oscillation for 2 seconds.
    void ActivateBeam();
    float Height() const { return _height; }
    float Width() const { return _width; }

private:
    void BuildGlow();

    float _height = 0;
    float _width = 0;
    BoxCollider* _collider = nullptr;
    std::array<RayHit, 1> rays{};
    // The first `count` rays act on what they met.
    void ApplyRays(int count);

    // The last cast (centre, left, right ray): what the rays met, and what
    // it depended on: the physics' count of changes around the beam, the
    // beam's and its head's transform versions and the ray fields.
    static constexpr int kRays = 3;
    std::array<Collider*, kRays> _met{};
    std::array<Weak<DeformablePlatform>, kRays> _metPlatform{};
    uint64_t _castAround = ~uint64_t{0};
    uint64_t _castPlaced = 0;
    int _castCount = 0;
    float _castSideWidth = 0;
    float _castHeight = 0;
    Vec3 _rayBase{};
    Transform* _headSprite = nullptr;
    MeshRenderer* _glow = nullptr;
    float _flash = 0;  // seconds of flash left
};

}  // namespace sq
