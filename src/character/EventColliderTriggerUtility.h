#pragma once
// A switch in the level: when a collider with the checked tag (any collider
// when no tag is given) enters its box, it sends its message to its target
// ("TurnOnOff" to a vent), and with DisableAfterTrigger it fires only once.
// A puzzle reset arms a one-shot switch again.
#include <string>

#include "core/IResetable.h"
#include "platform/Object.h"

namespace sq {

class Collider;

class EventColliderTriggerUtility : public Component, public IResetable {
public:
    // ---- designer fields ----
    Weak<Object> Target;         // the object told (the event's receiver)
    std::string TriggeredEvent;  // the operation it runs there, by name
    std::string TagChecked;      // empty: any collider
    bool DisableAfterTrigger = false;

    // ---- engine calls ----
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    void Reset() override;
    int TimesFired() const { return _fired; }

private:
    Collider* _collider = nullptr;
    int _fired = 0;
};

}  // namespace sq
