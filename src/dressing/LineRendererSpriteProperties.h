#pragma once
// Puts its line renderer on the sorting layer and order of SpriteProps.
#include "core/SpriteProperties.h"
#include "platform/Object.h"

namespace sq {

class LineRendererSpriteProperties : public Component {
public:
    SpriteProperties SpriteProps{"Default", 0};
    void OnFirstFrame() override;
};

}  // namespace sq
