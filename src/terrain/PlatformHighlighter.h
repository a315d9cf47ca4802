#pragma once
// A glowing outline around a deformable platform, following its drawn
// shape, with rounded free corners; it can also tint the platform's meshes.
// The platform drives its intensity: pulsing inside a reset beam, a flash
// when it reforms.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class DeformablePlatform;
class DeformPoint;
class LineRenderer;
class MeshRenderer;

class PlatformHighlighter : public Component {
public:
    struct OutlinePoint {
        DeformPoint* Point = nullptr;  // the followed point
        Vec3 Offset;                   // corner rounding
        Vec3 Position;
        int X = 0, Y = 0;              // grid coordinates
        OutlinePoint(DeformPoint* point, int x, int y) : Point(point), X(x), Y(y) {}
    };

    // ---- designer fields ----
    Color OutlineColor{0.16f, 0.9f, 0.67f, 1};   // outline at full intensity
    float _outlineWidth = 5;                       // units
    Color PlatformColor{0.13f, 0.52f, 0.48f, 1};  // mesh tint at full intensity while Highlight
    std::string _outlineMaterial = "PlatformOutline";  // material of the outline; empty: none set
    bool Highlight = false;                        // tint the meshes as well
    bool PullColorsFromWorld = true;

    // Set while the platform's reform flash runs (the pulsing outline waits for it).
    bool Flashing = false;

    // ---- engine calls ----
    void OnFrame() override;

    // ---- operations ----
    void Initialize();
    void CreateLinePoints();
    void UpdatePoints();
    void SetIntensity(float intensity);
    void OffsetCorner(OutlinePoint& point, Vec3 corner, float radius);
    bool Initialized() const { return _initialized; }
    float Intensity() const { return _intensity; }
    const std::vector<OutlinePoint>& Points() const { return _points; }
    LineRenderer* Line() const { return _lineRenderer; }

private:
    Color _platformOriginalColor = Color::White();
    float _intensity = 1;
    bool _initialized = false;
    bool _failed = false;
    DeformablePlatform* _platform = nullptr;
    LineRenderer* _lineRenderer = nullptr;
    std::vector<MeshRenderer*> _meshes;
    std::vector<OutlinePoint> _points;
};

}  // namespace sq
