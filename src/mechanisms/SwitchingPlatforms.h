#pragma once
// Two platforms of which one is there at a time, and a toggle that shows the
// colour of the one that is not: Switch swaps them.
#include "platform/Object.h"

namespace sq {

class SwitchingPlatforms : public Component {
public:
    // ---- designer fields ----
    Weak<Object> Toggle;  // its renderer shows the colour of the platform that a switch brings in
    Weak<Object> Platform1;
    Weak<Object> Platform2;

    // ---- engine calls ----
    void OnFirstFrame() override;

    // ---- operations ----
    void Switch();

private:
    void ShowColourOf(Object* platform);
};

}  // namespace sq
