#pragma once
// Moves an object to a marked place when a collider with its tag enters,
// then removes itself (a one-time shortcut opening up).
#include <string>

#include "platform/Object.h"

namespace sq {

class Collider;

class Utility_MoveObjectOnTrigger : public Component {
public:
    // ---- designer fields ----
    std::string CollisionTag = "Player";
    Weak<Object> ObjectToMove;
    Weak<Object> NewPosition;  // its world position is where the object goes

    // ---- engine calls ----
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sq
