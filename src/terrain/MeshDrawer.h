#pragma once
// A free-form platform shape: a closed chain of Bézier key points (local
// space), optionally with rounded corners, sampled into a polygon and
// triangulated into the object's mesh.
#include <vector>

#include "core/BezeirPoint.h"
#include "core/SpriteProperties.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class MeshRenderer;

class MeshDrawer : public Component {
public:
    // ---- designer fields ----
    SpriteProperties Props;
    int NumVerticesPerLine = 0;          // extra samples between two key points
    std::vector<BezeirPoint> KeyPoints;  // the outline, local space
    std::vector<Vec2> Points;            // key points from the level (a polygon object), used when KeyPoints is empty
    float CurvedCornersCurvature = 0;    // units from a corner to the start of its rounding
    bool OrderPointsClockwiseOnUpdate = false;  // reorder the key points when the shape is drawn at creation
    bool HasCurvedCorners = false;       // the corners are currently rounded
    bool GrahamScanOrdering = false;     // angular sort instead of the clockwise sort; cleared at creation

    // ---- engine calls ----
    void OnCreate() override;

    // ---- operations ----
    const std::vector<Vec3>& Vertices() const { return _vertices; }
    void ResetRectangle();
    void DrawShape(bool orderKeyPoints, bool createVerts);
    void CurveCorners();
    void UnCurveCorners();
    void OrderKeyPoints(bool grahamScan);
    std::vector<Vec3> CreateVertices() const;
    void GrahamScanOrderKeyPointCCW();
    void OrderKeyPointClockWise();
    static bool Less(Vec3 a, Vec3 b, Vec3 center);
    static void Swap(std::vector<BezeirPoint>& arr, int a, int b);

private:
    std::vector<Vec3> _vertices;
    MeshRenderer* _meshFilter = nullptr;
    std::vector<BezeirPoint> _hardCorners;
    bool _hasHardCorners = false;
};

}  // namespace sq
