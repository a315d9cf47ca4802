#pragma once
// The little companion that shows whether the blob may dash: while dashing
// is allowed it lives inside the blob, unseen; when dashing is taken away it
// comes out at the blob's centre and hovers 50 units up and to the right,
// bobbing, until dashing is given back and it flies home again.
#include <cstdint>
#include <string>

#include "core/LabelledStateMachine.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class IPassenger;
class Renderer;

class DashCritterBehaviour : public Component {
public:
    enum class CritterState : int32_t { Animate = 0, Idle = 1 };

    // ---- designer fields ----
    float MoveSpeed = 20;       // units/s toward its anchor
    float InAnchorRadius = 10;  // units: this near counts as arrived
    Vec2 XBobRange{};           // units (min, max) of the sideways bob
    Vec2 YBobRange{};           // units (min, max) of the up-and-down bob
    float XDuration = 1;        // seconds per bob
    float YDuration = 1;
    float XOffset = 0;          // share of a period
    float YOffset = 0;
    std::string DebugInfo;      // the current state's name

    // Where it hovers beside a blob that may not dash, from the blob's centre.
    static constexpr Vec3 kBesideThePlayer{50, 50, 0};

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    // One step, after each of the blob's physics updates.
    void UpdateCritter(float dt);
    bool InPlayer() const { return _inPlayer; }
    CritterState State() const { return _stateMachine.CurrentState; }
    bool Visible() const;

private:
    void AnimateStart();
    void AnimateUpdate();
    void AnimateExit();
    void IdleUpdate();
    // Toward the anchor; true when within InAnchorRadius of it.
    bool GoTowardsAnchor();
    void Bob();
    void Subscribe();
    Renderer* Look() const;

    LabelledStateMachine<CritterState> _stateMachine;
    Vec3 _anchorPosition{};
    Vec3 _currPosition{};
    bool _inPlayer = false;
    Color _orgColor = Color::White();
    float _dt = 0;
    float _age = 0;  // seconds of bobbing
    IPassenger* _player = nullptr;
    Weak<Component> _playerLife;
    uint64_t _token = 0;
    bool _started = false;
};

}  // namespace sq
