#pragma once
// Base of every solid level element: tells the collision dispatch what kind
// of platform the blob touched, and, for platforms that move themselves (a
// velocity, a path, a squasher's strokes), carries or pushes the blob that
// rides or stands in the way. Platform kinds derive from it and call the
// base created, first-frame and frame calls.
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "core/ICollision.h"
#include "core/RaycastCollisionDetection.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class Collider;
class IPassenger;
class MovementPause;

// The passenger found for one step of the platform and how far it goes.
struct PassengerMovement {
    IPassenger* Passenger = nullptr;
    Vec3 Displacement{};
    bool MoveBeforePlatform = false;  // pushed ahead of the platform, else carried after it
};

class Platform : public Component, public ICollision {
public:
    // ---- designer fields ----
    PlatformType Type = PlatformType::HARD;  // how the blob reacts to it
    // Moves by Velocity every frame, carrying a passenger. Set before the
    // first frame: a still platform's frame call sleeps from its first frame.
    bool MovingPlatform = false;
    uint32_t ObstacleLayers = 0;             // layers that would block its own movement (a list of names)
    Vec3 Velocity{};                         // units/s

    // Edge rays: this far inside the collider's faces.
    static constexpr float kSkinWidth = 2;
    // A blob pushed sideways or down stays this far ahead of the face that
    // pushes it: a face touching its contour would make the contour fit
    // shove the whole blob away from it, through whatever lies behind.
    static constexpr float kPushClearance = 2;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    // A still platform has nothing to do each frame and sleeps; a kind with
    // its own frame work calls MoveWithVelocity rather than this.
    void OnFrame() override;

    // ---- ICollision ----
    COLLISIONTYPE GetCollisionType() const override { return COLLISIONTYPE::PLATFORM; }
    PlatformType GetPlatformType() const override { return Type; }

    // ---- operations ----
    // The face of this platform that `collider` lies against.
    COLLISIONSIDE GetCollisionSide(const Collider& collider);
    // Pushes or carries the passenger and moves the platform by `displacement`.
    // The platform never moves into a passenger that cannot give way (one
    // caught against terrain is squashed and the platform stops at it).
    // Returns the displacement the platform made.
    Vec3 MovePlatformWithPassengers(Vec3 displacement, uint32_t obstacles = 0, bool debug = false);
    // Moves the platform alone.
    void MovePlatform(Vec3 displacement, uint32_t obstacles = 0, bool debug = false);
    void CalculatePlayerMovement(Vec3 displacement);
    void MovePlayer(bool beforeMovePlatform);

    Collider* GetCollider() const { return _collider; }
    RaycastCollisionDetection& RaycastStuff() { return _raycastStuff; }
    const PassengerMovement& PlayerMovement() const { return _playerMovement; }

    // The scene's movement switch holds self-moving platforms still.
    bool MovementPaused() const;

    // On the collider's object, else the nearest ancestor that has one; null when none.
    static Platform* Of(const Collider* collider);

protected:
    // The frame's movement of a moving platform (nothing for a still one).
    void MoveWithVelocity();
    // Runs the edge tests with the platform's own object off the searched
    // layers (so rays that start inside it never stop on it).
    template <class Fn>
    auto OffOwnLayer(Fn&& fn) {
        const int layer = GetObject().Layer();
        GetObject().SetLayer(0);
        auto result = fn();
        GetObject().SetLayer(layer);
        return result;
    }
    // Whether anything on `mask` but the platform itself lies within its
    // collider swept by `movement` (plus a skin): one box query that spares
    // the rows of edge rays when nothing is near, as is the case nearly
    // every frame. `bothWays`: the movement and its reverse.
    bool AnythingAlong(Vec3 movement, uint32_t mask, bool bothWays = false);
    // Draws the platform as the unit quad (its scale is its size) with a
    // matching four-point collider.
    void MakeUnitQuad();
    // How far the platform can go along one axis of `displacement` before it
    // meets the passenger: the whole way when nothing is in the way.
    Vec3 ClampToPassenger(Vec3 displacement);

    Collider* _collider = nullptr;
    RaycastCollisionDetection _raycastStuff;
    PassengerMovement _playerMovement;
    uint32_t _playerMask = 0;
    void LookUpPause();
    Weak<MovementPause> _pause;
    std::vector<Collider*> _nearby;  // reused by AnythingAlong
    bool _pauseLookedUp = false;
};

}  // namespace sq
