/*
 * Turns a closed chain of key points into a filled mesh. Drawing optionally sorts the key points
 * around the shape, samples the curve between each neighbouring pair, and triangulates the
 * resulting polygon into the object's renderer. Rounding replaces each corner with two key points
 * and keeps a copy of the sharp ones, so that it can be undone. The order of the key points is the
 * order of the outline, so sorting has to come before sampling.
 */
#include "terrain/MeshDrawer.h"

#include <utility>

#include "core/Triangulator.h"
#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

void MeshDrawer::OnCreate() {
    // The level's points are only a fallback; key points already present win.
    if (KeyPoints.empty())
        for (Vec2 p : Points) KeyPoints.emplace_back(Vec3(p));
    _meshFilter = GetComponent<MeshRenderer>();
    if (!_meshFilter) _meshFilter = GetObject().AddComponent<MeshRenderer>();
    _meshFilter->sortingLayer = Props.SortingLayerName;
    _meshFilter->sortingOrder = Props.SortingLayerOrder;
    if (KeyPoints.empty()) {
        // ResetRectangle draws the shape itself, so nothing is left to do after it.
        ResetRectangle();
        return;
    }
    _vertices = CreateVertices();
    GrahamScanOrdering = false;
    DrawShape(OrderPointsClockwiseOnUpdate, true);
}

// Falls back to a unit square in local space, listed clockwise from the bottom-left corner.
void MeshDrawer::ResetRectangle() {
    KeyPoints = {BezeirPoint(0, 0, 0), BezeirPoint(0, 1, 0), BezeirPoint(1, 1, 0), BezeirPoint(1, 0, 0)};
    DrawShape(OrderPointsClockwiseOnUpdate, true);
    HasCurvedCorners = false;
}

void MeshDrawer::OrderKeyPoints(bool grahamScan) {
    if (grahamScan)
        GrahamScanOrderKeyPointCCW();
    else
        OrderKeyPointClockWise();
}

void MeshDrawer::DrawShape(bool orderKeyPoints, bool createVerts) {
    if (orderKeyPoints) OrderKeyPoints(GrahamScanOrdering);
    // Without createVerts the vertices from the last call are drawn again, even if the key points
    // have changed since.
    if (createVerts) _vertices = CreateVertices();
    // Without a renderer the vertices are still updated, only no mesh is built.
    if (!_meshFilter) return;
    Mesh& mesh = _meshFilter->mesh;
    mesh.Clear();
    mesh.vertices = _vertices;
    mesh.triangles = Triangulator(_vertices).Triangulate();
}

std::vector<Vec3> MeshDrawer::CreateVertices() const {
    std::vector<Vec3> out;
    const size_t n = KeyPoints.size();
    // The count per line may be negative, which must not wrap around in the unsigned size; the
    // sampling loop then adds nothing.
    out.reserve(n * static_cast<size_t>(1 + (NumVerticesPerLine > 0 ? NumVerticesPerLine : 0)));
    for (size_t i = 0; i < n; ++i) {
        const BezeirPoint& key = KeyPoints[i];
        // The modulo joins the last key point to the first and so closes the outline.
        const BezeirPoint& next = KeyPoints[(i + 1) % n];
        out.push_back({key.Point.x, key.Point.y, 0});
        for (int j = 1; j <= NumVerticesPerLine; ++j) {
            // The samples lie strictly between the key points, which are added on their own: three
            // per line give t = 0.25, 0.5 and 0.75.
            const float t = static_cast<float>(j) / static_cast<float>(NumVerticesPerLine + 1);
            out.push_back(BezeirPoint::Cubic(key.Point, key.ControlPoint1, next.ControlPoint2, next.Point, t));
        }
    }
    return out;
}

void MeshDrawer::CurveCorners() {
    if (HasCurvedCorners || KeyPoints.empty()) return;
    // Saved before KeyPoints is replaced, since UnCurveCorners restores from this copy.
    _hardCorners = KeyPoints;
    _hasHardCorners = true;
    const Transform& t = GetTransform();
    const size_t n = KeyPoints.size();
    std::vector<BezeirPoint> curved;
    curved.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        // Distances are measured in world space so that the platform's scale does not stretch the
        // rounding.
        const Vec3 corner = t.TransformPoint(KeyPoints[i].Point);
        const Vec3 prev = t.TransformPoint(KeyPoints[(i + n - 1) % n].Point);
        const Vec3 next = t.TransformPoint(KeyPoints[(i + 1) % n].Point);
        const Vec3 localCorner = KeyPoints[i].Point;
        // The control points bend the segment A -> B through the corner; both
        // ends and the controls are kept in the drawer's local space.
        BezeirPoint a;
        a.EnableControlPoint1 = true;
        a.ControlPoint1 = localCorner;
        // Point a sits back toward the previous corner and b forward toward the next. Without any
        // transform, a corner at (0, 0) with neighbours (0, 10) and (10, 0) and a curvature of 2
        // gives a = (0, 2) and b = (2, 0), with the old corner as control point for both.
        a.SetPoint(t.InverseTransformPoint(corner + (prev - corner).Normalized() * CurvedCornersCurvature));
        BezeirPoint b;
        b.EnableControlPoint2 = true;
        b.ControlPoint2 = localCorner;
        b.SetPoint(t.InverseTransformPoint(corner + (next - corner).Normalized() * CurvedCornersCurvature));
        curved.push_back(a);
        curved.push_back(b);
    }
    KeyPoints = std::move(curved);
    OrderKeyPoints(GrahamScanOrdering);
    DrawShape(true, true);
    HasCurvedCorners = true;
}

void MeshDrawer::UnCurveCorners() {
    if (!HasCurvedCorners) return;
    if (!_hasHardCorners) {
        _hardCorners.clear();
        for (size_t i = 0; i < KeyPoints.size(); i += 2) {
            const BezeirPoint& k = KeyPoints[i];
            _hardCorners.emplace_back(k.EnableControlPoint1 ? k.Point : k.ControlPoint1);
        }
    }
    KeyPoints = _hardCorners;
    OrderKeyPoints(GrahamScanOrdering);
    DrawShape(true, true);
    HasCurvedCorners = false;
}

// Sorts by angle around the average of the key points, comparing every pair. This suits outlines
// where each direction from the centre meets the edge once; others can come out with their points
// joined differently.
void MeshDrawer::OrderKeyPointClockWise() {
    const int n = static_cast<int>(KeyPoints.size());
    if (n == 0) return;
    Vec3 center{};
    for (const BezeirPoint& k : KeyPoints) center += Vec3{k.Point.x, k.Point.y, 0};
    center = center / static_cast<float>(n);
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (Less(KeyPoints[static_cast<size_t>(j)].Point, KeyPoints[static_cast<size_t>(i)].Point, center))
                Swap(KeyPoints, i, j);
}

void MeshDrawer::GrahamScanOrderKeyPointCCW() {
    const int n = static_cast<int>(KeyPoints.size());
    if (n == 0) return;
    int lowest = 0;
    // On equal heights the earlier point stays the lowest.
    for (int i = 1; i < n; ++i)
        if (KeyPoints[static_cast<size_t>(i)].Point.y < KeyPoints[static_cast<size_t>(lowest)].Point.y) lowest = i;
    Swap(KeyPoints, 0, lowest);
    const Vec3 origin = KeyPoints[0].Point;
    for (int i = 1; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j) {
            // No point lies below the origin, so angles run from 0 to 180 degrees and a falling x
            // of the unit direction means counter-clockwise: right is 1, straight up 0, left -1.
            // Unlike a full Graham scan, no point is dropped.
            const float xi = (KeyPoints[static_cast<size_t>(i)].Point - origin).Normalized().x;
            const float xj = (KeyPoints[static_cast<size_t>(j)].Point - origin).Normalized().x;
            if (xi < xj) Swap(KeyPoints, i, j);
        }
}

// True when a comes before b clockwise, starting from straight above the centre. The right half,
// including the vertical line, precedes the left half.
bool MeshDrawer::Less(Vec3 a, Vec3 b, Vec3 center) {
    const float dax = a.x - center.x, dbx = b.x - center.x;
    if (dax >= 0 && dbx < 0) return true;
    if (dax < 0 && dbx >= 0) return false;
    // Both points are on the vertical line through the centre. The higher goes first unless both
    // are below, where the lower one does.
    if (dax == 0 && dbx == 0) {
        if (a.y - center.y >= 0 || b.y - center.y >= 0) return a.y > b.y;
        return b.y > a.y;
    }
    // The sign of the cross product decides within one half: around (0, 0), a = (0, 1) and b = (1,
    // 0) give -1, so the top comes before the right.
    const float d = dax * (b.y - center.y) - dbx * (a.y - center.y);
    if (d < 0) return true;
    if (d > 0) return false;
    // Both lie in the same direction from the centre, so the farther one goes first.
    const float da = (a.x - center.x) * (a.x - center.x) + (a.y - center.y) * (a.y - center.y);
    const float db = (b.x - center.x) * (b.x - center.x) + (b.y - center.y) * (b.y - center.y);
    return da > db;
}

void MeshDrawer::Swap(std::vector<BezeirPoint>& arr, int a, int b) {
    std::swap(arr[static_cast<size_t>(a)], arr[static_cast<size_t>(b)]);
}

// Runs during static initialization. Props, KeyPoints and HasCurvedCorners are not registered as
// fields here.
static const auto kMeshDrawerRegistration = ComponentType<MeshDrawer>("MeshDrawer")
                                                .Field("Points", &MeshDrawer::Points)
                                                .Field("NumVerticesPerLine", &MeshDrawer::NumVerticesPerLine)
                                                .Field("CurvedCornersCurvature", &MeshDrawer::CurvedCornersCurvature)
                                                .Field("OrderPointsClockwiseOnUpdate", &MeshDrawer::OrderPointsClockwiseOnUpdate)
                                                .Field("GrahamScanOrdering", &MeshDrawer::GrahamScanOrdering);

}  // namespace sq
