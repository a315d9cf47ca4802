#pragma once
// Hides its sprite when the level starts (placement guides).
#include "platform/Object.h"

namespace sq {

class DisableSpriteOnStart : public Component {
public:
    void OnFirstFrame() override;
};

}  // namespace sq
