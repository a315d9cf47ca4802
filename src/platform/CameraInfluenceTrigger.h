#pragma once
// An area that pulls the view toward a point while it is entered: the point
// becomes a camera target with the given influences, faded in on entering
// and out on leaving. The point is Target's position when set, else the
// centre of the area's collider.
#include "platform/CameraTriggerArea.h"
#include "platform/Math.h"

namespace sq {

class CameraInfluenceTrigger : public CameraTriggerArea {
public:
    float InfluenceH = 1;
    float InfluenceV = 1;
    float Duration = 0.5f;  // seconds of the fade in and out
    Weak<Object> Target;    // empty: the area's centre

    void EnteredTrigger() override;
    void ExitedTrigger() override;

    // The world point the area pulls toward.
    Vec2 FocusPoint() const;
};

}  // namespace sq
