#pragma once
// Soft terrain: a frame grid of deform points along the platform's outline
// (a band 24 units deep; the hollow inside is covered by two fill meshes),
// drawn as one band mesh plus the fills and outlined by a polygon collider.
// When the blob presses on it the surface under the blob sinks like a
// cushion and springs back once it leaves (impressions move drawn positions
// only; targets and the collider stay).
//
// The platform is authored as the unit square with its pivot at the
// bottom-left corner; its scale is its size in world units.
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/CollisionSideInfo.h"
#include "core/Enums.h"
#include "core/IndexPoint2D.h"
#include "core/LabelledStateMachine.h"
#include "core/SpriteProperties.h"
#include "mechanisms/Platform.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "terrain/DeformPoint.h"

namespace sq {

class MeshRenderer;
class PolygonCollider;
class BoxCollider;
class StateDump;
class Collider;
struct TypeInfo;

class MalleablePlatform : public Platform {
public:
    // ---- designer fields ----
    float ImpressForce = 10;    // units: depth of an impression at its centre
    float ImpressRadius = 20;   // units, added to half the blob's size for the impression radius
    float Frequency = 2;        // spring oscillations per second
    float PercentageDecay = 0.76f;  // fraction of the swing left after TimeDecay
    float TimeDecay = 0.452f;       // seconds
    bool ForceTopLeftCorner = false;  // treat the corner as attached (anchored, square) even when free
    bool ForceTopRightCorner = false;
    bool ForceBottomRightCorner = false;
    bool ForceBottomLeftCorner = false;
    Color PlatformColor{0.36f, 0.62f, 0.58f, 1};  // colour of the band and the fills
    std::string DashIntoImpactParticles;          // prefab spawned where a dash strikes; empty: none
    float _gridCellSize = 6;  // units per grid cell; must divide 24 (6, 12 and 24 are used)
    SpriteProperties Props{"Platform", 0};  // sorting of the three meshes

    // Raised after every physics step in which the points moved.
    Event<> OnUpdatePlatformEvent;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    // Soft terrain is not moved by Velocity (its points are its movement),
    // so its frame call sleeps at once.
    void OnFrame() override { SleepCalls(kFrameCall); }
    void OnPhysicsStep() override;
    void OnTransformChanged() override;
    // The blob's contacts: its own trigger volume meeting this platform, or
    // the platform's contact volume (a child on the "Trigger" layer) meeting the blob.
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;
    void DumpState(StateDump& root) const override;

    // Contacts relayed from the contact volume (or from the engine's trigger calls).
    void PlayerContactEnter(Collider& other);
    void PlayerContactStay(Collider& other);
    void PlayerContactLeave(Collider& other);

    // ---- queries ----
    int GridCellSize() const { return static_cast<int>(_gridCellSize); }
    std::span<DeformPoint> DeformPoints() { return _deformPoints; }
    std::span<const DeformPoint> DeformPoints() const { return _deformPoints; }
    int ColumnCount() const { return _columnCount; }
    int RowCount() const { return _rowCount; }
    int RowsInCell() const { return _rowsInCell; }
    COLLISIONSIDE CurrentDeformedSide() const { return _currentDeformedSide; }
    bool BottomLeftCorner() const { return _bottomLeftCorner; }
    bool TopLeftCorner() const { return _topLeftCorner; }
    bool TopRightCorner() const { return _topRightCorner; }
    bool BottomRightCorner() const { return _bottomRightCorner; }
    DeformationState CurrentState() const { return _stateMachine.CurrentState; }
    const CollisionSideInfo& ImpressionInfo() const { return _impressionInfo; }

    // Nearest grid coordinates of a world position; not clamped, so it may
    // lie outside the grid (check with ValidIndexPoint).
    IndexPoint2D GetDeformPointIndex(Vec3 position) const;
    // The point at grid coordinates, null outside the grid or in the hollow.
    DeformPoint* GetDeformPoint(IndexPoint2D index);
    const DeformPoint* GetDeformPoint(IndexPoint2D index) const;
    bool ValidIndexPoint(IndexPoint2D i) const;
    bool ValidIndexPointII(IndexPoint2D i) const;
    bool IsCornerPoint(IndexPoint2D i) const;
    // Compact array position of grid coordinates (-1 in the hollow).
    int Index1D(IndexPoint2D i) const;
    int Index1D(int x, int y) const { return Index1D(IndexPoint2D(x, y)); }

    // The collider outline in local space, clockwise from the bottom-left
    // corner, and the compact index of each outline point.
    const std::vector<Vec2>& ColliderPositions() const { return _colliderPositions; }
    const std::vector<int>& ColliderIndices() const { return _colliderIndices; }
    // The outline in world space (dumps, tests).
    void WorldOutline(std::vector<Vec2>& out) const;
    const std::vector<Vec3>& Vertices() const { return _vertices; }
    const std::vector<Vec2>& UVs() const { return _uvs; }
    MeshRenderer* BandRenderer() const { return _meshRenderer; }
    MeshRenderer* VerticalFillRenderer() const { return _innerVMeshRenderer; }
    MeshRenderer* HorizontalFillRenderer() const { return _innerHMeshRenderer; }
    PolygonCollider* GetPolygonCollider() const { return _polygonCollider; }

    // ---- construction (the class itself and DeformablePlatform) ----
    void CreatePlatform();
    void CreateDeformPoints();
    void CreateCollider();
    void InitializeColliderPoints();
    void SetUpColliderPoints(int index, int c);
    void CreateMesh();
    void SetCornerUVs(int rStart, int rEnd, int cStart, int cEnd);
    // Outline from the drawn positions / from the targets.
    void UpdateCollider();
    void InstantUpdateCollider();
    void SetMaterialColor();
    // Writes the vertex array into the band and both fill meshes.
    void PushVertices();

    // ---- contact search and edge walk (impressions and dents) ----
    IndexPoint2D GetDeformPointIndex(COLLISIONSIDE side, Vec3 playerHitPos, Vec3& midPoint);
    CollisionSideInfo FindCollisionSide(COLLISIONSIDE side, Vec3 midPoint, Vec3 playerHitPos);
    IndexPoint2D RunThroughColumn(int col, Vec3 ray, Vec3& midPoint, Vec3 playerPos);
    IndexPoint2D RunThroughRow(int row, Vec3 ray, Vec3& midPoint, Vec3 playerPos);
    DeformPoint* CheckCornerInRadius(IndexPoint2D corner, IndexPoint2D mIndex, float radius);
    // (compact point index, push direction, midpoint, side) for every point the walk reaches.
    using PointAction = std::function<void(int, Vec3, Vec3, COLLISIONSIDE)>;
    void DeformImpressSide(COLLISIONSIDE side, Vec3 midPoint, IndexPoint2D mIndex, float radius,
                           DeformationState deformType, const PointAction& doThisOnPoints);
    void ImpressVerts(int vert, Vec3 forceDirection, Vec3 midPoint, COLLISIONSIDE side);
    // The blob touches the platform: find the contact and press the surface in.
    void Impression(Collider& other);
    // Spawns DashIntoImpactParticles at pos, turned to face away from the struck side, following dP.
    void DeformParticles(COLLISIONSIDE objSide, Vec3 pos, DeformPoint* dP);

    // ---- impression step (every physics step in IMPRESS) ----
    void ImpressUpdate();
    // One edge point: hold it while impressed, else spring it and the points behind.
    void Impression(int col, int row, Vec3 direction, float& maxVel);

    // ---- anchors ----
    void SetAnchors();
    bool CheckDeformPointIsAnchor(const DeformPoint& point, Vec2 direction);
    void SetCornerAnchorPoints();

    // The spring of the current preset: omega = 2 pi Frequency, zeta from the decay.
    float Omega() const;
    float Zeta() const;

    // The cell size the grid of a platform this size gets (the designer's;
    // deformable terrain picks its own by size).
    virtual float GridCellSizeFor(Vec3 size) const;

    // Registers the sorting fields ("SortingLayer", "SortingOrder") of Props on a platform type.
    static void AddSortingFields(TypeInfo& info);

protected:
    // A point whose drawn position is this close to its target in both axes
    // is at rest; a step whose fastest point is slower than this sleeps.
    static constexpr float kRestEpsilon = 0.005f;   // units
    static constexpr float kSleepVelocity = 0.01f;  // units per second

    // Slots the derived platforms fill in.
    virtual void OnSleepStart();
    virtual void ImpressionStart();

    // Checks the cell size and the size before the grid is built; logs and
    // repairs what would break it.
    void ValidateGrid();
    void RegisterImpressStates();
    // Vertex colours of the band and the fills (the platform's look).
    void BuildVertexColors();
    void ShowFills(bool vertical, bool horizontal);
    // Puts every drawn position on its target and stops the springs (the
    // end of a spring-back, which may stop a hair short).
    void SettlePoints();
    RayHit Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask);

    // Grid.
    int _columnCount = 10;
    int _rowCount = 10;
    int _rowsInCell = 4;
    float _cellWidth = 0.25f;
    float _cellHeight = 0.25f;
    IndexPoint2D _gridDimensions;
    std::vector<DeformPoint> _deformPoints;
    std::vector<Vec3> _vertices;
    std::vector<Vec2> _uvs;
    std::vector<Color> _colors;
    MeshRenderer* _meshRenderer = nullptr;
    MeshRenderer* _innerVMeshRenderer = nullptr;
    MeshRenderer* _innerHMeshRenderer = nullptr;
    bool _fillsAllowed = true;  // false when the grid has no hollow to fill
    PolygonCollider* _polygonCollider = nullptr;
    std::vector<Vec2> _colliderPositions;
    std::vector<int> _colliderIndices;
    bool _bottomLeftCorner = false;  // true: free (no neighbour)
    bool _topLeftCorner = false;
    bool _topRightCorner = false;
    bool _bottomRightCorner = false;

    // Behaviour.
    COLLISIONSIDE _currentDeformedSide = COLLISIONSIDE::UNKNOWN;
    LabelledStateMachine<DeformationState> _stateMachine;
    CollisionSideInfo _impressionInfo{IndexPoint2D(0, 0), Vec3{}, COLLISIONSIDE::UNKNOWN};
    uint32_t _platformlayerMask = 0;
    uint32_t _playerlayerMask = 0;
    std::array<RayHit, 1> _rayArray{};
    bool _created = false;
    int _playerContacts = 0;
    double _lastContactStep = -1;  // physics time of the last impression (one per step)
    PointAction _impressVerts;
    Vec3 _pointsOrigin{};  // where the object stood when the points were last placed
};

}  // namespace sq
