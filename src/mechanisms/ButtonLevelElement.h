#pragma once
// A glowing essence bubble linked to one door. Touched by the blob, the
// bubble bursts, its essence flies along an arc to the door and the door
// vanishes. The button's entry in the level record keeps it pressed (the
// next visit shows the door open, without the flight); a puzzle reset
// (the blob's respawn) puts bubble and door back, unless the button has
// been set in stone.
#include <string>

#include "core/ICollision.h"
#include "core/IResetable.h"
#include "core/LevelElements.h"
#include "platform/Easing.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class Collider;
class Door;
class ParticleSystem;
class Renderer;

class ButtonLevelElement : public Component, public ICollision, public IResetable, public ILevelButton {
public:
    enum class ButtonState { Unpressed, Flying, Pressed };

    // ---- designer fields ----
    Weak<Object> DoorToOpen;        // the object with the linked Door
    Weak<Object> sprite;            // the bubble's picture
    Weak<Object> BurstParticles;    // a particle system played when touched
    Weak<Object> EssenceTransform;  // the essence (a particle system) that flies to the door
    float TravelSpeed = 500;        // units/s along the straight distance to the door
    EaseType EaseCurve = EaseType::QuadInOut;
    float ArcHeight = 0.35f;        // the flight's rise above the straight line, share of its length
    Weak<Object> _glowRenderer;     // optional glow (its renderer fades out on touch)
    Color GlowColor{1, 0.85f, 0.45f, 0.55f};
    float GlowDisappearTime = 1.2f;  // seconds
    bool setInStone = false;         // no longer reset by respawns
    std::string BubblePopSoundEvent = "sfx/button";
    std::string EssenceFlyToDoorSoundEvent = "sfx/essence";

    // Within this of the door the essence has arrived, units.
    static constexpr float kArrival = 0.2f;
    static constexpr float kQuickGlowFade = 0.1f;  // seconds, a stored opening
    static constexpr float kGlowRadius = 60;       // units

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnTriggerEnter(Collider& other) override;
    void DumpState(StateDump& root) const override;

    // ---- ICollision ----
    COLLISIONTYPE GetCollisionType() const override { return COLLISIONTYPE::COLLECTIBLE; }

    // ---- ILevelButton ----
    void RunFirstFrameSetUp() override { SetUp(); }
    // Pressed: with the flight (a touch), or at once (a stored opening).
    void OpenDoor(bool animate) override;

    // ---- operations ----
    void SetUp();
    void Reset() override;
    void SetInStone() { setInStone = true; }
    ButtonState State() const { return _state; }
    Door* LinkedDoor() const;

private:
    Sequence EssenceFlight();
    Sequence FadeGlow(float seconds);
    Renderer* Glow() const;
    ParticleSystem* Essence() const;
    // Pressed for good: the door vanishes, the essence is put away.
    void FinishOpening();
    void EssenceBack();
    void SetBubbleShown(bool shown);

    Collider* _collider = nullptr;
    Vec3 _essenceStartPosition{};
    ButtonState _state = ButtonState::Unpressed;
    bool _setUp = false;
};

}  // namespace sq
