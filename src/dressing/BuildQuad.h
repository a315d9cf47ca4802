#pragma once
// Gives the object's mesh the unit quad (its scale is its size).
#include "core/SpriteProperties.h"
#include "platform/Object.h"

namespace sq {

class BuildQuad : public Component {
public:
    SpriteProperties Props;  // not read

    void OnFirstFrame() override;
};

}  // namespace sq
