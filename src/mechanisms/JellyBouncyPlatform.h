#pragma once
// A rounded jelly block: its outline is a ring of sprung points drawn as a
// smooth closed curve. When the blob strikes it, every point gets a push
// that fades with its distance from the blob, so the whole block jiggles,
// and the blob's dispatch throws the blob back with this block's strengths.
#include <vector>

#include "core/AnimationPoint.h"
#include "mechanisms/BouncingPlatform.h"
#include "platform/Math.h"

namespace sq {

class MeshRenderer;
class PolygonCollider;

class JellyBouncyPlatform : public BouncingPlatform {
public:
    // ---- designer fields ----
    float Frequency = 2;            // swings per second
    float PercentageDecay = 0.76f;  // share of a swing left after TimeDecay
    float TimeDecay = 0.452f;       // seconds
    float SpringForce = 40;         // units/s of push at the blob's centre, fading to none 300 units away
    int NumVerticesPerLine = 0;     // curve samples between two spring points
    Color PlatformColor = Color(0.55f, 0.85f, 0.6f, 1);

    // One spring point per this many units along each side.
    static constexpr float kPointSpacing = 24;
    static constexpr float kPushReach = 300;  // units
    static constexpr float kDashPush = 2;
    static constexpr float kTouchPush = 0.65f;
    // Points closer than this to rest, and slower, are left alone.
    static constexpr float kAtRest = 0.01f;

    // ---- engine calls ----
    void OnCreate() override;
    void OnPhysicsStep() override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    void SetUpSpringPoints();
    void CreateMesh();
    // The smooth ring through the spring points' drawn positions, into `out`.
    void CreateVertices(std::vector<Vec3>& out) const;
    void UpdateMesh();
    void CreateCollider();
    void BounceEffect(COLLISIONSIDE blobSide, bool dashed, const IPassenger& blob) override;
    void Reset() override;

    const std::vector<AnimationPoint>& SpringPoints() const { return _springPoints; }
    int Rows() const { return rows; }
    int Cols() const { return cols; }
    size_t VertexCount() const { return _verts.size(); }

private:
    std::vector<AnimationPoint> _springPoints;
    std::vector<Vec3> _verts;
    std::vector<Vec2> _colliderPoints;
    MeshRenderer* _meshRenderer = nullptr;
    int rows = 0;
    int cols = 0;
};

}  // namespace sq
