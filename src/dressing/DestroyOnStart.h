#pragma once
// Removes its object when the level starts (editing aids).
#include "platform/Object.h"

namespace sq {

class DestroyOnStart : public Component {
public:
    void OnFirstFrame() override;
};

}  // namespace sq
