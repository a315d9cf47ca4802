#pragma once
// The doorway the blob comes back out of into a level: a burst of light
// grows, holds and shrinks away, and (with AffectPlayer) the blob is held
// inside it for a moment, then thrown out to the right into the level. The
// throw comes whether or not the blob was held.
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class ParticleSystem;

class DoorwayReentryEffectManager : public Component {
public:
    // ---- designer fields ----
    bool AffectPlayer = true;
    std::string HolderObject;  // prefab of the holder the blob waits in (it carries a ScalerObject)

    static constexpr float kGrowTime = 1;               // seconds
    static constexpr float kHoldTime = 2;               // seconds before it shrinks
    static constexpr float kShrinkTime = 2;             // seconds
    static constexpr float kThrowDelay = 1.5f;          // seconds the blob is held
    static constexpr float kThrowSpeed = 1000;          // units/s to the right
    static constexpr float kThrowExternalSpeed = 2000;  // units/s of push the input carries on

    // ---- engine calls ----
    void OnFirstFrame() override;

    // ---- operations ----
    // The doorway's own size to its goal (scaleUp) or to nothing over `period`.
    void ScaleSystem(bool scaleUp, float period);
    void PlayerAffecting();
    bool HasThrown() const { return _thrown; }
    Object* Holder() const { return _scalerParent.get(); }

private:
    Sequence ScaleRoutine(bool scaleUp, float period);
    Sequence DelayedScale(float delay, bool scaleUp, float period);
    Sequence PlayerMomentumThrow(float period);

    ParticleSystem* _mainParts = nullptr;
    Vec3 _goalSize{1, 1, 1};
    Weak<Object> _scalerParent;
    bool _thrown = false;
};

}  // namespace sq
