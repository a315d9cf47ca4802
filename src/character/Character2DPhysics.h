#pragma once
// Moves the blob without rigid-body dynamics: a velocity with gravity while
// airborne, movement by rays cast from the contour's points, and a contour
// draped point by point over the ground, written into the blob's polygon
// collider and its drawn mesh. Runs after every other component has
// updated, so it sees the frame's input and the mechanisms' moves.
//
// The character's transform is only ever translated, so local and world
// positions differ by that translation alone.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "character/CharacterColliderPoint.h"
#include "character/ContourRing.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Physics.h"

namespace sq {

class Collider;
class PolygonCollider;
class DrawCharacter;

// Where a probe starts from: the current contour, or the rest shape placed
// at the jump corner (see ResetCollider).
enum class ShapeType : int32_t { Contour = 0, Original = 1 };

class Character2DPhysics : public Component {
public:
    // ---- designer fields ----
    Vec3 Gravity{0, -1500, 0};  // units/s², added to Velocity while airborne
    uint32_t CollisionLayer = 0;  // layer mask the blob collides with (designer: a list of layer names)
    float SkinWidth = 5;          // units: back-off of probe rays
    float RotateAngleDifference = 5;  // degrees: ground slope from which the sides lean with it
    float MaxSlopeAngle = 50;     // degrees: steepest surface the contour drapes over and the blob walks up
    bool ApplyGravity = true;
    bool BreakNoAnchorPoint = false;  // debug pause request; no effect in this build

    // ---- run-time state, written by behaviour, input and mechanisms ----
    bool Grounded = false;
    Vec3 Velocity{};      // units/s
    Vec3 LastVelocity{};  // Velocity at the start of this frame's update

    // (collider, onTriggerEnter, hit) for every contact found while moving.
    Event<Collider*, bool, const RayHit&> CollisionEvent;
    // The frame's delta time, after each update (the camera follows on it).
    Event<float> OnFinishUpdateCharacter;

    // ---- engine calls ----
    void OnFirstFrame() override;
    void OnAfterFrame() override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    std::span<const CharacterColliderPoint> ColliderPoints() const { return _colliderPoints; }
    ContourRing Ring() const { return ring_; }

    // Moves the character by a displacement with collision.
    void Move(Vec3 displacement);
    // The same for a body that carries it (a moving platform): every bit of
    // the displacement counts, where Move drops the tiny grounded steps that
    // would make a resting blob jitter.
    void Carry(Vec3 displacement);
    // Rebuilds the collider and its points from the drawn ring (after a shape change).
    void InitializeCollider();
    // Rest positions from the key points' rest shape (while squashing).
    void UpdateCollider();
    // The rest shape, anchored at the jump corner. A soft reset keeps the
    // contour when the rest shape would overlap the level.
    void ResetCollider(bool hardReset);
    void ResetColliderNormals();
    // Picks the bottom corner the airborne rest shape grows from: the one on higher ground.
    void SetJumpingOffset();
    bool CheckGround();

    RayHit CheckVertical(Vec3 vector, ShapeType shape = ShapeType::Contour, bool debug = false);
    RayHit CheckVertical(Vec3 vector, uint32_t layerMask, ShapeType shape = ShapeType::Contour, bool debug = false);
    // The first hit of the same rays that `accept` takes (every ray is
    // tried, not only the first that meets something).
    RayHit CheckVertical(Vec3 vector, uint32_t layerMask, ShapeType shape, bool (*accept)(const RayHit&));
    RayHit CheckHorizontal(Vec3 vector, bool debug = false);
    RayHit CheckHorizontal(Vec3 vector, uint32_t layerMask, bool debug = false);
    RayHit CheckHorizontal(Vec3 vector, uint32_t layerMask, bool (*accept)(const RayHit&));
    // Contact searches against one collider, on every layer (contact sides).
    RayHit FindColliderVertical(const Collider* collider, bool checkSides, bool debug = false);
    RayHit FindColliderVertical(const Collider* collider, float yDirection, float rayLength, bool debug = false);
    RayHit FindColliderHorizontal(const Collider* collider, bool debug = false);
    RayHit FindColliderHorizontal(const Collider* collider, float xDirection, float rayLength, bool debug = false);

    Vec3 GetCenterOfMass() const;  // local space
    Vec3 GetDisplacement(Vec3 velocity) const;
    Vec3 GetVelocity(Vec3 displacement) const;
    void EnterCollision(Collider* collider, bool onTriggerEnter, const RayHit& hit);

    // The blob's up as the contour fit last saw it: perpendicular to the
    // flatter end when leaning, else straight up (the eyes follow it).
    Vec3 ContourUp() const { return contourUp_; }
    int JumpOffsetIndex() const { return _jumpOffsetIndex; }

private:
    Vec2 WorldOrigin() const;
    Vec2 World(Vec2 local) const { return WorldOrigin() + local; }
    RayHit Cast(Vec2 origin, Vec2 direction, float length, uint32_t mask);

    RayHit FindVertical(const Collider* collider, float yDirection, float length, bool sideRays);
    void MoveBy(Vec3 d, bool carried);
    RayHit GroundedHorizontalDetection(Vec3& d, bool keepSmallMoves);
    // After a walk of `walked` units that left the ground: down onto walkable
    // ground within the drop a slope of MaxSlopeAngle gives over that walk.
    void StayOnWalkableGround(float walked);
    RayHit AerialHorizontalDetection(Vec3& d);
    RayHit AerialVerticalDetection(Vec3& d);
    // What a contour fit (or the placement of one point) asks of the whole
    // blob: nothing, or to be pushed back by `push` off a face the contour
    // would cross (the rest of the fit then waits for the next frame).
    struct Fit {
        bool pushBack = false;
        Vec3 push;
    };
    struct ContourAnchor {
        int index;  // the bottom interior point nearest the ground
        RayHit hit;
    };
    struct Lean {
        bool on = false;
        Vec2 up;  // perpendicular to the flatter end
    };
    Fit ContourUpdateCollider();
    // The first airborne frame after a grounded fit: picks the corner the
    // rest shape hangs from for a blob that did not jump.
    void LeaveTheGround();
    std::optional<ContourAnchor> FindAnchor(float drop);
    Fit DrapeBottom(const ContourAnchor& anchor);
    Lean LeanOfTheEnds() const;
    void RaiseSides(const Lean& lean);
    void RaiseTop(const Lean& lean);
    Fit RaycastContourPlacing(int i, int before);
    void RestShape();  // fills restPoints_ (ResetCollider steps 1-3)
    // No point of restPoints_, moved by `shift`, inside the level; with
    // `overlapX`, the mean local x of the points inside, when some are.
    bool RestShapeClear(Vec2 shift = {}, float* overlapX = nullptr);
    void PlaceRestShapeClear();  // restPoints_ for a hard reset
    void WritePolygon();
    // Moves the object onto its contour's bottom-left corner (and the
    // contour back by as much), so that the object follows its blob.
    void FollowContour();
    // The ring side chosen by the sign of the cross product between the
    // movement direction and the leading normal (diagonal side rays).
    bool SideRaysFromLeft(Vec2 v, Vec2 n, bool falling) const;

    ContourRing ring_{1};
    PolygonCollider* _collider2D = nullptr;
    DrawCharacter* _drawCharacter = nullptr;
    int _jumpOffsetIndex = 0;
    std::array<RayHit, 1> _raycastArray{};
    std::vector<CharacterColliderPoint> _colliderPoints;
    // Working buffers, sized once per ring so that frames allocate nothing.
    std::vector<Vec2> polygonPoints_;
    std::vector<Vec2> restPoints_;
    std::vector<RayHit> allHits_;
    uint32_t platformMask_ = 0;
    Vec3 contourUp_{0, 1, 0};
    // How far the moves since the last contour fit took the blob down; the
    // fit's anchor search starts that much higher (see ContourUpdateCollider).
    float dropSinceFit_ = 0.0f;
    // The last move landed the blob on a bottom corner (the uphill one on a
    // slope) before any bottom interior point touched: the frame's fit drapes it.
    bool landedOnCorner_ = false;
    bool cornerOnlyGround_ = false;  // this frame's ground is that corner alone
    bool fitOnGround_ = false;       // the last contour fit draped the blob over ground
    bool ready_ = false;
};

}  // namespace sq
