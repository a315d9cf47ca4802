#pragma once
// A soft rectangle: the edge the blob strikes dents in and springs back,
// with a bounce sound, and the blob is thrown back (type SOFT). Drawn as
// four sprung corners of its unit square.
#include <array>
#include <string>

#include "core/AnimationPoint.h"
#include "mechanisms/BouncingPlatform.h"
#include "platform/Math.h"

namespace sq {

class MeshRenderer;

class BouncyPlatform : public BouncingPlatform {
public:
    // ---- designer fields ----
    float PercentageDecay = 0.1f;  // share of a swing left after TimeDecay
    float TimeDecay = 0.1f;        // seconds
    float Frequency = 4;           // swings per second
    std::string BounceSound = "sfx/bounce";
    Color PlatformColor = Color(0.95f, 0.55f, 0.7f, 1);

    // How far the struck edge goes in, as a share of the platform's size.
    static constexpr float kDashDent = 0.6f;
    static constexpr float kTouchDent = 0.1f;
    static constexpr float kBounceVolume = 0.2f;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFrame() override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    void SetUpPlatform();
    void UpdateMeshVerts();
    void CreateMesh();
    void PlaySound();
    void BounceEffect(COLLISIONSIDE blobSide, bool dashed, const IPassenger& blob) override;
    void Reset() override;
    // Dents the platform's own face `side`.
    void BouncePlatform(COLLISIONSIDE side, bool dashedInto);

    // Corners (0,0), (0,1), (1,1), (1,0) of the unit square, local space.
    const std::array<AnimationPoint, 4>& Corners() const { return _corners; }

private:
    std::array<AnimationPoint, 4> _corners;
    MeshRenderer* _meshRenderer = nullptr;
    int _bounces = 0;
};

}  // namespace sq
