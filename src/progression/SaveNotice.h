#pragma once
// A short line across the top of the screen about the player's saved
// progress (a level file that could not be read was set aside and a fresh
// one started); it goes by itself after a few seconds.
#include <string>

#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class SaveNotice : public Component {
public:
    // ---- designer fields ----
    std::string Text;
    float Seconds = 4;  // real seconds, so a paused game still shows it

    // ---- engine calls ----
    void OnCreate() override;

    // A notice object in the scene, on the screen's layer.
    static SaveNotice* Show(Scene& scene, std::string text);

private:
    Sequence ShowThenGo();
};

}  // namespace sq
