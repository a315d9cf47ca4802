#pragma once
// A decoration sitting on soft terrain that rides the surface: it follows
// the grid point under it as dents and impressions move it, and turns with
// the edge it sits on.
#include <cstdint>

#include "core/IndexPoint2D.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class MalleablePlatform;

class StayGrounded : public Component {
public:
    // ---- designer fields ----
    Vec3 _raycastDirection{0, -1, 0};  // replaced on the first frame by the object's local down
    Vec3 _rayOrigin{};
    float _raycastHieght = 30;  // units above the object the search ray starts

    // ---- run-time state ----
    bool isMoving = false;  // the surface under it is moving
    bool HasAttachedDeformPlatform = false;

    // ---- engine calls ----
    void OnFirstFrame() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDestroy() override;

    // ---- operations ----
    MalleablePlatform* AttachedPlatform() const { return _attachedPlatform.get(); }
    IndexPoint2D AttachedPoint() const { return _attachedIndex; }
    // On each platform update: to the attached point, turned with its edge.
    void UpdatePosition();

private:
    // Turns the object's up to the outward direction of the edge at the
    // attached point; returns the angle about z in degrees.
    float Rotation();

    Weak<MalleablePlatform> _attachedPlatform;
    IndexPoint2D _attachedIndex;
    bool _attached = false;
    uint64_t _updateToken = 0;
};

}  // namespace sq
