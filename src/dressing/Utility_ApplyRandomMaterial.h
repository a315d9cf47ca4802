#pragma once
// A particle effect that picks its look (texture) from a few when the level
// starts; one under a "Horizontal" parent may pick from the second list.
#include <string>
#include <vector>

#include "platform/Object.h"

namespace sq {

class Utility_ApplyRandomMaterial : public Component {
public:
    std::vector<std::string> ParticleMats;   // texture names
    std::vector<std::string> ParticleMats2;  // for effects under a "Horizontal" parent
    bool Alts = false;

    void OnCreate() override;
    void OnFirstFrame() override;
};

}  // namespace sq
