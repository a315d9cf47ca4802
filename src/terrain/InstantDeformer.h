#pragma once
// A marker that dents the deformable platform under it once, when the level
// starts, as if a blob had dashed into it from SideToDeform; then it goes.
#include "core/Enums.h"
#include "platform/Object.h"

namespace sq {

class CircleCollider;

class InstantDeformer : public Component {
public:
    // ---- designer fields ----
    // The side of the imagined dashing blob that hits the platform (its
    // bottom for a dent in the platform's top).
    COLLISIONSIDE SideToDeform = COLLISIONSIDE::BOTTOM;

    // ---- engine calls ----
    void OnFirstFrame() override;

private:
    CircleCollider* _collider = nullptr;
};

}  // namespace sq
