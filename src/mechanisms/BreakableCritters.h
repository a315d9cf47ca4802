#pragma once
// A floating critter that bursts when the blob dashes through it. Its entry
// in the level record keeps it burst (a critter burst in an earlier visit
// is gone at the start, without a save); bursting saves at once. Critters
// do not come back with a puzzle reset.
#include <string>

#include "core/LevelElements.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class Collider;

class BreakableCritters : public Component, public ILevelCritters {
public:
    // ---- designer fields ----
    Weak<Object> sprite;           // the critter's body
    Weak<Object> _shatterEffect;   // particle system played when it bursts
    Weak<Object> _hoverParticles;  // particle system that trails it while whole
    Weak<Object> _impactGlow;      // a flash shown as it bursts, shrinking away
    std::string BreakSound = "sfx/breakable";

    static constexpr float kGlowShrinkTime = 0.35f;  // seconds, unscaled
    static constexpr float kBurstVolume = 0.7f;
    static constexpr float kFlashRadius = 46;  // units

    // Raised when it bursts, stored bursts at the start included (toggle doors count these).
    Event<> OnBreak;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnTriggerEnter(Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(Collider& other) override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    // ILevelCritters: burst (and, with `save`, the record written).
    void BreakCritter(bool save) override;
    bool IsBroken() const { return Critter && Critter->Destroyed; }

private:
    Sequence ShrinkGlow();

    Collider* _collider = nullptr;
    bool _burst = false;
};

}  // namespace sq
