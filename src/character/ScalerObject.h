#pragma once
// An object that grows in from nothing or shrinks away with a springy
// elastic ease (the doorway effect's holder, bursts of light).
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class ScalerObject : public Component {
public:
    // ---- designer fields ----
    bool ScaleOnStart = true;  // shrink away over two seconds from the first frame

    static constexpr float kStartPeriod = 2;  // seconds

    // ---- engine calls ----
    void OnFirstFrame() override;

    // ---- operations ----
    // Local scale to one (scaleUp) or zero over `period` seconds.
    void ScaleSystem(bool scaleUp, float period);

private:
    Sequence ScaleRoutine(bool scaleUp, float period);
};

}  // namespace sq
