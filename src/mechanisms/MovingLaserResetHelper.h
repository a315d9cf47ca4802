#pragma once
// Puts a moving laser back where the level placed it when the puzzle resets
// (a respawn): its movement stops and waits for its trigger again, and a
// chase's tense music calms down.
#include "core/IResetable.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class IChaseMusic;
class MovingBehaviour;

class MovingLaserResetHelper : public Component, public IResetable {
public:
    // ---- designer fields ----
    Weak<Object> Influence;  // a camera trigger area the view snaps to on a reset; none: the view is left alone

    // ---- engine calls ----
    void OnFirstFrame() override;

    // ---- operations ----
    void Reset() override;
    Vec3 OriginalPosition() const { return _originalPosition; }

private:
    Vec3 _originalPosition{};
    Weak<MovingBehaviour> _mover;
    IChaseMusic* _music = nullptr;
};

}  // namespace sq
