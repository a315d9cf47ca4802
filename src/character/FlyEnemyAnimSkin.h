#pragma once
// Dresses the flying enemies' skeleton in the skin of the world it flies in
// ("World-3-2" wears the third world's), read from the scene's name.
#include "platform/Object.h"

namespace sq {

class FlyEnemyAnimSkin : public Component {
public:
    void OnFirstFrame() override;
};

}  // namespace sq
