#pragma once
// An area where the blob cannot dash. While the player is inside, dashing is
// off and the glow around the blob pulses as the sign; leaving gives the dash
// back at once. Placed as a rectangle (scale = size); it draws a soft tinted
// field with slow motes drifting in it.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class BoxCollider;
class ParticleSystem;

class NoDashZoneBehaviour : public Component {
public:
    // ---- designer fields ----
    Color ZoneColor{0.62f, 0.5f, 1, 1};

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    bool PlayerInside() const { return _playerInside; }

private:
    void Hold(Collider& other);
    void BuildLook();

    BoxCollider* coll = nullptr;
    ParticleSystem* _particleSystem = nullptr;
    ParticleSystem* _particleSystem1 = nullptr;
    bool _playerInside = false;
};

}  // namespace sq
