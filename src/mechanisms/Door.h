#pragma once
// A solid, animated barrier. Closed it idles and blocks the blob; opened it
// plays its vanishing animation, stops blocking and bursts into motes. Its
// look is a skeleton (`anim`, a child) wearing the skin of the level's
// world. Buttons, rows of toggles and the portals open it.
#include <cstdint>
#include <string>

#include "core/ICollision.h"
#include "platform/Object.h"

namespace sq {

class Collider;
class SkeletonAnimation;

class Door : public Component, public ICollision {
public:
    enum class DoorState { Closed, Vanishing, Open };

    // ---- designer fields ----
    Weak<Object> anim;            // the skeleton's object
    Weak<Object> disapearEffect;  // a particle system played once the door has vanished
    std::string OpenDoorSoundEvent = "sfx/door";
    std::string CloseDoorSoundEvent;
    std::string DashIntoDoorSoundEvent = "sfx/impact";

    // Skins of worlds 1 to 5 and the two animations.
    static constexpr const char* kWorldSkins[5] = {"map", "map2", "map3", "map4", "map5"};
    static constexpr const char* kOpenAnimation = "disappear";
    static constexpr const char* kIdleAnimation = "idle";
    static constexpr float kDashIntoVolume = 0.6f;

    // ---- engine calls ----
    void OnFirstFrame() override;
    void OnDestroy() override;
    void DumpState(StateDump& root) const override;

    // ---- ICollision ----
    COLLISIONTYPE GetCollisionType() const override { return COLLISIONTYPE::DOOR; }

    // ---- operations ----
    // Skin by the scene's world, the collider, the animation's end. Runs on
    // the first frame and again at every opening; does nothing twice.
    virtual void SetUp();
    // Opens the door: with `onlyMark` it is only marked open and stays as it
    // is; otherwise it plays its vanishing and then stops blocking.
    void OpenDoor(bool onlyMark);
    void CloseDoor(bool animate);
    // Closed, solid and idling again.
    void Reset();
    // The vanishing is over: the body hides, the collider goes, motes burst.
    void HideAnim();
    void DecollisionDoor();
    void PlaySFX();
    void PlayCloseSFX();
    void PlayDashIntoSFX();

    bool IsOpen() const { return _isOpen; }
    DoorState State() const { return _state; }
    // Where flying essences go: the door's first child (its lock), else the door.
    Vec3 Target() const;

protected:
    // The dump entry's kind and what a derived door adds to the entry.
    virtual const char* Kind() const { return "Door"; }
    virtual void DumpMore(StateDump& /*entry*/) const {}

private:
    SkeletonAnimation* Skeleton() const;

    bool _isOpen = false;
    DoorState _state = DoorState::Closed;
    Collider* _collider = nullptr;
    uint64_t _completeToken = 0;
    bool _setUp = false;
};

}  // namespace sq
