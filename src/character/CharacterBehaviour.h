#pragma once
// The player: its movement state machine (normal, dashing, squash-frozen),
// dashes and squashes, and every player operation the rest of the game calls
// (kill and give back movement, place, hide and show, die and respawn).
// There is one per level scene, reached through CharacterBehaviour::Instance(scene).
#include <array>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/LabelledStateMachine.h"
#include "core/Singleton.h"
#include "mechanisms/SquashStateEngine.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Sequence.h"
#include "terrain/ITerrainPlayer.h"

namespace sq {

class Character2DPhysics;
class CharacterInput;
class Collider;
class DrawCharacter;
class Joystick;
class MalleablePlatform;
class NoDashGlowControl;
class PolygonCollider;
class StateDump;
class TouchControls;

class CharacterBehaviour : public Singleton<CharacterBehaviour>, public ITerrainPlayer {
public:
    // ---- designer fields ----
    bool Hidden = false;                // set by Hide / Show
    bool isShowDashEffect = true;       // dash streaks and bursts on or off
    float DashCooldownTime = 0.2f;      // seconds without dashes after a dash that ends on the ground
    float DashBufferTime = 0.3f;        // seconds after a dash in which normal input already runs
    float SquashFrozenTime = 0.6f;      // seconds the blob sticks where a dash squashed it
    bool AllowDashing = true;           // switched off by no-dash zones, triggers and TurnOffDashing
    bool AllowSquashing = true;         // impacts may squash the blob
    bool AllowCloseWallSquashing = false;  // squash even while dashing along a wall
    Weak<Object> PlayerAnchor;          // default: the child "Anchor"; dashes and placements are measured at it
    std::string ShatteredParticles;     // prefab spawned on death; empty: none
    std::string DashExplosionParticleSystem;  // prefab spawned where a dash starts; empty: none
    Weak<Object> DashStreakParticleTransform;  // dash streak effect; shown (active) during a dash
    Weak<Object> WalkingParticleSystem;        // walking dust, turned to the ground under the anchor
    SquashStateEngine SquashStates;     // size and movement per shape
    std::string hitWallSound;           // sound clips (played by the music manager)
    std::string landingSound;
    std::string dashSound;

    // ---- run-time state, written by input, collisions and mechanisms ----
    bool CanDashUp = true;   // one dash per direction group until landing
    bool CanDownDash = true;
    bool CanSideDash = true;
    bool HasControl = true;  // player input is obeyed
    Vec3 DashVelocity{};     // units/s, set before entering DASHING
    float DashDistance = 0;  // units, measured at the anchor
    bool HuggingWallDontSquash = false;  // dashing along a wall: hitting it does not squash
    bool InResetShapeField = false;      // reset-shape fields block squashing
    bool InWater = false;                // water halves dash speed

    // ---- engine calls ----
    void OnCreate() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void DumpState(StateDump& root) const override;

    // ---- read-only ----
    float Height() const;
    float Width() const;
    MOVEMENTSTATE CurrentMovementState() const { return _stateMachine.CurrentState; }
    DrawCharacter* GetDrawCharacter() const { return _drawCharacter; }
    Character2DPhysics* PhysicsBody() const { return _physics; }
    CharacterInput* CharInput() const { return _input; }
    Joystick* GetJoystick() const;
    bool IsDead() const { return _isDead; }
    bool IsGrounded() const override;
    Vec3 PlayerCenter() const override;  // world position of the contour's centre of mass
    Vec3 AnchorPosition() const override;
    bool NoDashTimerOn() const { return _noDashTimerOn; }
    // What the key-point animation should show (frame and grounded sprite names).
    const char* CurrentFrame() const { return _frame; }
    const char* CurrentSprite() const { return _sprite; }

    // ---- movement state and control ----
    void ChangeMovementState(MOVEMENTSTATE state);
    void KillMovement(bool retainGravity);
    void EnableMovement(bool givePlayerControl);
    void RemoveControl() { HasControl = false; }
    void NoJumpOrDash();
    void DisableMovementUntilGrounded();
    void AddVelocity(Vec3 v) override;
    void TurnOffDashing(float time) override;
    void DeactivateDashStates();
    void ResetDashStates();
    void DeactivateDashStates(float time) override;
    void ResetDashStatesAfterDashCoolDown();
    void NoDashTimer(float time);
    void NoMovementTimer(float time);
    // The game manager's pause: control is taken away and given back.
    void OnPause(bool paused);

    // ---- placement ----
    void SetPosition(Vec3 p);  // puts the anchor on p
    void SetPositionAtCenter(Vec3 p);
    void CentreInParent();
    void GoToPoint(Vec3 position, float time);

    // ---- shape ----
    void SetPlayerShape(SHAPE shape);
    void Squash(SquashType squashType, float squashIntensity);
    void UnSquash() override;

    // ---- appearance ----
    void Hide();
    void Show();
    void SetMovementPfxActive(bool active);
    // The no-dash glow around the blob on or off (its NoDashGlowControl child).
    void Glow(bool turnOn);
    void StopBlurEffect();
    void HorizontalImpactSound();
    void SetGroundedSprite();
    void AnimationTransitions();

    // ---- life ----
    void Die(Color crystalizeColor) override;
    void ResetPlayer();

    // Contact side for malleable platforms: which side of the blob presses on
    // `collider`, given the side the platform is currently deformed on.
    COLLISIONSIDE GetCollisionSide(const Collider* collider, const MalleablePlatform& platform,
                                   Vec3& playerHitPos) override;
    COLLISIONSIDE GetCollisionSide(const Collider* collider, COLLISIONSIDE deformedSide, Vec3& playerHitPos);

    // ---- the rest of soft terrain's view of the blob (ITerrainPlayer) ----
    Object& PlayerObject() override { return GetObject(); }
    Vec3 CenterOfMass() const override;
    Vec2 ShapeSize() const override;
    bool IsSquashed() const override;
    bool MayPulse() const override;
    bool ResetButtonPressed() const override;
    Vec3 AdditionalOffset() const override;
    void SetAdditionalOffset(Vec3 offset) override;
    void MoveBody(Vec3 displacement) override;
    void SetJumpingOffset() override;
    void ResetCollider(bool hardReset) override;
    void SetInResetShapeField(bool inside) override { InResetShapeField = inside; }
    void PermitSquashing() override { AllowSquashing = true; }

protected:
    // Called inside Squash with the new shape.
    virtual void Squashed(SHAPE newShape);

private:
    void NormalStart();
    void NormalUpdate();
    void FrozenStart();
    void FrozenUpdate();
    void FrozenExit();
    void StartDashing();
    void DashingUpdate();
    void DashTravel();
    void DashLeave();
    void DashBuffer();
    void DashingExit();
    void StopDashing();
    void ShowDashEffects();
    void SquashDir(int key, Vec3 v);
    Bounds RestRectangle() const;  // the key points' rest rectangle, local
    void KeepEyesOnTheBody(const Bounds& before);
    void SetDashFlags(bool value);
    void SetBodyVisible(bool visible);
    void PlaySound(const std::string& clip, float volume = 1.0f);
    void Respawn();

    Sequence NoDashTimerRoutine(float time);
    Sequence NoMovementTimerRoutine(float time);
    Sequence TurnOffDashingRoutine(float time);
    Sequence GoToPointRoutine(Vec3 position, float time);
    Sequence DieRoutine(Color crystalizeColor);
    Sequence LandingDelay();
    Sequence DestroyAfter(Weak<Object> object, float seconds);
    // A spawned effect (dash burst, shards) goes once it has played.
    void RemoveEffectLater(Object* effect);

    LabelledStateMachine<MOVEMENTSTATE> _stateMachine;
    Character2DPhysics* _physics = nullptr;
    CharacterInput* _input = nullptr;
    DrawCharacter* _drawCharacter = nullptr;
    PolygonCollider* _collider = nullptr;
    Weak<Joystick> _joystick;
    Weak<TouchControls> _controls;
    Weak<NoDashGlowControl> _glow;
    bool _glowLookedUp = false;
    float _stateTimer = 0;
    enum class DashPhase { Travel, Leave, Buffer };
    DashPhase _dashPhase = DashPhase::Travel;
    float _dashPhaseTime = 0;  // seconds in the phase: travelling (for the timeout) or buffering
    bool _noDashTimerOn = false;
    bool _isDead = false;
    bool isLandingDelay = false;
    bool prePauseHasControl = true;
    bool _paused = false;
    Vec3 _dashStartPos{};
    uint32_t _playerLayerMask = 0;
    uint32_t _platformLayerMask = 0;
    std::array<RayHit, 1> _raycastArray{};
    float num2 = 0;  // sign of the joystick's x in the previous frame
    const char* _frame = "Idle";
    const char* _sprite = "Rounded";
};

}  // namespace sq
