#pragma once
// On a scene's interface canvas (the HUD): the canvas is drawn with the
// game manager's interface, just beneath its black overlay, so the fades
// that cover a scene change cover the scene's interface too and it never
// shows through a covered screen.
#include "platform/Object.h"

namespace sq {

class AddGameManagerCamera : public Component {
public:
    // ---- engine calls ----
    void OnCreate() override;
};

}  // namespace sq
