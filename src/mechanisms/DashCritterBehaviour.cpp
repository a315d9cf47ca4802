/*
 * Moves a small companion between the inside of the blob and a hovering place beside it, driven by
 * the blob's update event and not by its own frame call. UpdateCritter turns DashAllowed into an
 * anchor, and the state machine then flies toward it (Animate) or stays with it (Idle). The
 * unbobbed path lives in _currPosition, while the transform shows that path plus the bob. The
 * first frame must come before any subscription, because it records the starting place and colour.
 */
#include "mechanisms/DashCritterBehaviour.h"

#include "core/IPassenger.h"
#include "core/UtilityFunctions.h"
#include "mechanisms/ElementHelpers.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {

void DashCritterBehaviour::OnCreate() {
    _stateMachine.AddState(CritterState::Animate, [this] { AnimateStart(); }, [this] { AnimateUpdate(); },
                           [this] { AnimateExit(); });
    _stateMachine.AddState(CritterState::Idle, nullptr, [this] { IdleUpdate(); }, nullptr);
}

void DashCritterBehaviour::OnFirstFrame() {
    _anchorPosition = _currPosition = GetTransform().Position();
    // The colour has to be read before the state change below, since AnimateStart writes _orgColor
    // back to the renderer and would otherwise paint it with the default white.
    if (Renderer* look = Look()) _orgColor = look->color;
    _stateMachine.ChangeState(CritterState::Animate);
    // It flies about the level, not with whatever it was placed under.
    GetTransform().SetParent(nullptr, true);
    _started = true;
    Subscribe();
}

void DashCritterBehaviour::OnEnable() {
    // An enable that comes before the first frame is ignored here; OnFirstFrame subscribes itself
    // once the setup is done.
    if (_started) Subscribe();
}

void DashCritterBehaviour::OnDisable() {
    // _player is a plain pointer, so the weak _playerLife must confirm that the blob still exists
    // before it is used. The token is cleared either way, which lets the next enable subscribe
    // afresh.
    if (_token && _playerLife) {
        if (Event<float>* updated = _player->UpdatedEvent()) updated->Unsubscribe(_token);
    }
    _token = 0;
}

void DashCritterBehaviour::Subscribe() {
    // A live subscription is kept, so a second call cannot make UpdateCritter run twice per
    // update. If the blob has gone, the old token no longer counts and a new blob is looked up.
    if (_token && _playerLife) return;
    _player = GetScene().First<IPassenger>();
    if (!_player) return;
    _playerLife = Weak<Component>(dynamic_cast<Component*>(_player));
    if (Event<float>* updated = _player->UpdatedEvent()) _token = updated->Subscribe([this](float dt) { UpdateCritter(dt); });
}

Renderer* DashCritterBehaviour::Look() const { return GetComponentInChildren<Renderer>(true); }

bool DashCritterBehaviour::Visible() const {
    const Renderer* look = Look();
    return look && look->color.a > 0;
}

void DashCritterBehaviour::UpdateCritter(float dt) {
    if (!_playerLife) return;
    _dt = dt;
    _age += dt;
    DebugInfo = _stateMachine.CurrentState == CritterState::Animate ? "Animate" : "Idle";
    const bool allowed = _player->DashAllowed();
    // Only a change of permission restarts the flight. _inPlayer is set first because AnimateStart
    // reads it to decide whether the critter must become visible again.
    if (allowed != _inPlayer) {
        _inPlayer = allowed;
        _stateMachine.ChangeState(CritterState::Animate);
    }
    _anchorPosition = _player->PlayerCenter() + (_inPlayer ? Vec3{} : kBesideThePlayer);
    _stateMachine.Update();
}

void DashCritterBehaviour::AnimateStart() {
    if (!_inPlayer)
        if (Renderer* look = Look()) look->color = _orgColor;
}

void DashCritterBehaviour::AnimateUpdate() {
    const bool arrived = GoTowardsAnchor();
    Bob();
    if (arrived) _stateMachine.ChangeState(CritterState::Idle);
}

void DashCritterBehaviour::AnimateExit() {
    // Hiding waits until the flight home ends, so the critter stays visible on its way into the
    // blob.
    if (_inPlayer)
        if (Renderer* look = Look()) look->color = _orgColor.WithAlpha(0);
}

void DashCritterBehaviour::IdleUpdate() {
    // While hidden it is pinned to the blob's centre without speed limit or bob, so the next
    // outing starts from there.
    if (_inPlayer) {
        _currPosition = _anchorPosition;
        GetTransform().SetPosition(_anchorPosition);
        return;
    }
    GoTowardsAnchor();
    Bob();
}

bool DashCritterBehaviour::GoTowardsAnchor() {
    const Vec3 to = _anchorPosition - _currPosition;
    // Arrival is measured from the drawn, bobbing position, not from _currPosition. Inside the
    // radius the path point stays where it is, so small movements of the anchor are not followed.
    if (Vec3::Distance(GetTransform().Position(), _anchorPosition) < InAnchorRadius) return true;
    const float length = to.Length();
    if (length > 0) {
        // The step is capped at the remaining length so it cannot overshoot. At speed 20 and a dt
        // of 0.02 it is 0.4 units; with 50 units left, `to` is scaled by 0.4 / 50.
        const float step = std::min(length, MoveSpeed * _dt);
        _currPosition += to * (step / length);
    }
    return false;
}

void DashCritterBehaviour::Bob() {
    const float x = UtilityFunctions::BobWave(XBobRange.x, XBobRange.y, XDuration, XOffset, _age);
    const float y = UtilityFunctions::BobWave(YBobRange.x, YBobRange.y, YDuration, YOffset, _age);
    GetTransform().SetPosition(_currPosition + Vec3{x, y, 0});
}

void DashCritterBehaviour::DumpState(StateDump& root) const {
    StateDump entry = elements::DumpEntry(root, *this, "DashCritterBehaviour");
    entry.Set("state", _stateMachine.CurrentState == CritterState::Animate ? "Animate" : "Idle");
    entry.Set("inPlayer", _inPlayer);
    entry.Set("visible", Visible());
}

static const auto kDashCritterRegistration = ComponentType<DashCritterBehaviour>("DashCritterBehaviour")
                                                 .Field("MoveSpeed", &DashCritterBehaviour::MoveSpeed)
                                                 .Field("InAnchorRadius", &DashCritterBehaviour::InAnchorRadius)
                                                 .Field("XBobRange", &DashCritterBehaviour::XBobRange)
                                                 .Field("YBobRange", &DashCritterBehaviour::YBobRange)
                                                 .Field("XDuration", &DashCritterBehaviour::XDuration)
                                                 .Field("YDuration", &DashCritterBehaviour::YDuration)
                                                 .Field("XOffset", &DashCritterBehaviour::XOffset)
                                                 .Field("YOffset", &DashCritterBehaviour::YOffset);

}  // namespace sq
