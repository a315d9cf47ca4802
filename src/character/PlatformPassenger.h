#pragma once
// The blob as level mechanisms see it: moving platforms carry it, squashers
// press and launch it, bouncy platforms read its speed. Answers IPassenger
// from the sibling physics, behaviour and input.
#include "core/IPassenger.h"
#include "platform/Object.h"

namespace sq {

class Character2DPhysics;
class CharacterBehaviour;
class CharacterInput;

class PlatformPassenger : public Component, public IPassenger {
public:
    void OnCreate() override;

    void Move(Vec3 displacement) override;
    Vec3 GetVelocity() const override;
    void SetVelocity(Vec3 velocity) override;
    bool IsGrounded() const override;
    bool IsDashing() const override;
    RayHit CheckVertical(Vec3 displacement, uint32_t layerMask) override;
    RayHit CheckHorizontal(Vec3 displacement, uint32_t layerMask) override;
    Vec3 AnchorPosition() const override;
    Vec2 ShapeSize() const override;
    SHAPE CurrentShape() const override;
    Vec3 CenterOfMass() const override;
    void Squash(SquashType type, float intensity) override;
    void Freeze() override;
    void Launch(float lift, float speed) override;
    void Die(Color color) override;
    void SetInWater(bool inWater) override;
    void SetGrounded(bool grounded) override;
    Vec3 DashVelocity() const override;
    bool DashAllowed() const override;
    Vec3 PlayerCenter() const override;
    void EndDash() override;
    Event<float>* UpdatedEvent() override;

private:
    Character2DPhysics* _physics = nullptr;
    CharacterBehaviour* _behaviour = nullptr;
    CharacterInput* _input = nullptr;
};

}  // namespace sq
