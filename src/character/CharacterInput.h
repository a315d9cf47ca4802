#pragma once
// Turns the control model (the Joystick's direction and button flags, fed
// by the on-screen controls, the keyboard and game controllers alike) into
// the blob's horizontal speed, jumps (held, with coyote time, an input
// buffer and wall jumps out of dents) and dash commands.
#include <cstdint>

#include "core/Enums.h"
#include "core/IController.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class CharacterBehaviour;
class Character2DPhysics;
class Joystick;

class CharacterInput : public Component, public IController {
public:
    // ---- designer fields ----
    float JumpForce = 250;            // units/s upward, times the shape's jump modifier
    float WallJumpForce = 500;        // units/s: the push out of a dent
    float WallDentCheckHeight = 100;  // units probed above the rest shape for a dent's ceiling
    float JumpAcceleration = 50;      // units/s² upward while the jump is held
    float MaxJumpHeight = 400;        // units gained (times the jump modifier) up to which holding accelerates
    float JumpBufferTime = 0.3f;      // seconds: coyote time after leaving the ground
    float InputJumpBufferTime = 0.3f; // seconds: a jump pressed in the air fires on a landing this soon
    float InputDashBufferTime = 0.3f; // seconds: a dash refused for lack of its flag is retried this long
    float MoveForce = 300;            // units/s² of input acceleration; also the base dash speed in units/s
    float MaxMoveSpeed = 1000;        // units/s, times the shape's movement modifier
    float AirDamping = 1;             // units/s lost per second without input, airborne
    float GroundDamping = 2;          // the same on the ground
    bool DirectionChangeModifications = true;  // cut the speed when reversing
    float ChangingDirectionModifierGround = 0.3f;
    float ChangingDirectionModifierAir = 0.3f;

    // ---- run-time state ----
    bool ExternalForceApplying = false;  // an air vent pushes: vertical speed is clamped
    bool CanHoldJump = false;
    bool HasJumped = false;
    float ExternalForceMaxSpeed = 0;     // units/s: limit of the external speed
    float PlayerHMoveSpeed = 0;          // units/s from input
    float PlayerHExternalSpeed = 0;      // units/s from pushes; the sum becomes Velocity.x

    // ---- engine calls ----
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

    // ---- operations ----
    // The per-frame input step (the NORMAL state and the dash buffer run it).
    void GetInput() override;
    // The FROZEN state's step: steering away from the wall frees the blob.
    void GetFrozenInput();
    void Jump();
    void SetupJump();
    void HorizontalDash(Vec3 direction);
    void DashLeft();
    void DashRight();
    void DashUp();
    void DashDown();
    void ButtonDashClicked(Vec2 dir);
    // The push direction out of a sideways dent the blob sits in; zero when none.
    Vec3 CheckInWallDeformation();
    void StopWalkingSounds() {}

    Joystick* GetJoystick() const { return joystick.get(); }
    // -1, 0 or +1: the joystick's horizontal input (none within 60 degrees of vertical).
    int HorizontalInput() const;
    bool CoyoteTimerOn() const { return _jumpBufferTimerOn; }

private:
    enum class BufferedDash { Left, Right, Up };

    void ResolveHorizontalMovement();
    void DashingStep();
    void JumpingStep();
    void WalkingParticlesStep();
    float Friction(float speed, float modifier) const;
    void OpenDashBuffer(BufferedDash dash);
    bool DashFlagFor(BufferedDash dash) const;
    void RunDash(BufferedDash dash);
    void StopCoyoteTimer();
    bool Grounded() const;

    Sequence DashBufferRoutine(BufferedDash dash);
    Sequence InputJumpBufferRoutine();
    Sequence PlayerControlPause();
    float JumpLevel() const;  // world height a jump's gain is measured at

    Weak<Joystick> joystick;
    CharacterBehaviour* _behaviour = nullptr;
    Character2DPhysics* _physics = nullptr;
    uint64_t _jumpToken = 0;
    uint64_t _dashToken = 0;
    float _jumpHeight = 0;  // JumpLevel() where the jump began
    float _jumpBufferTimer = 0;
    bool _jumpBufferTimerOn = false;
    bool _freshJumpPress = false;  // SetupJump ran since the last jumping step
    int _lastDirection = 0;
    bool playerControl = true;
    float _jumpHeightModifier = 1;
    float _movementSpeedModidfier = 1;
    float _horizontalDashSpeedModifier = 1;
    float _verticalDashSpeedModifier = 1;
    SHAPE lastState = SHAPE::UNDEFINED;
};

}  // namespace sq
