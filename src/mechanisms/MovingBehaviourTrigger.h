#pragma once
// An area that sets a waiting movement going (a chase) when the player
// enters it: the music turns tense, the target starts, and the area
// switches itself off; a puzzle reset arms it again two seconds later (the
// target keeps moving).
#include "core/IResetable.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class Collider;
class IChaseMusic;

class MovingBehaviourTrigger : public Component, public IResetable {
public:
    // ---- designer fields ----
    Weak<Object> TriggerTarget;        // the object whose MovingBehaviour starts
    std::string LazerChaseSoundEvent;  // kept for levels; nothing plays it

    static constexpr float kRearmDelay = 2;  // seconds after a reset

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnTriggerEnter(Collider& other) override;

    // ---- operations ----
    void Reset() override;
    bool Armed() const;

private:
    Sequence Rearm();

    Collider* _collider = nullptr;
    IChaseMusic* _music = nullptr;
};

}  // namespace sq
