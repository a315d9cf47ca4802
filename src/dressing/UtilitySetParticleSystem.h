#pragma once
// Puts its particle effect on a sorting layer and order.
#include <string>

#include "platform/Object.h"

namespace sq {

class UtilitySetParticleSystem : public Component {
public:
    std::string layerString = "Default";
    int layerOrder = 0;
    void OnFirstFrame() override;
};

}  // namespace sq
