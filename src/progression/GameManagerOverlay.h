#pragma once
// The game manager's own interface, made under its object when the scene
// gives it none: the black overlay of the fades with the loading icon, the
// dimmed screen that says the game is paused, and the debug label.
#include "platform/Object.h"

namespace sq {

class UiButton;
class UiImage;
class UiLabel;
class UiRect;

// Above the level's interface (the HUD draws at 0), under the modal panels.
constexpr int kGameManagerInterfaceOrder = 5000;

struct GameManagerOverlay {
    UiImage* blackOverlay = nullptr;
    Object* loadingIcon = nullptr;
    Object* pauseOverlay = nullptr;
    UiButton* resumeButton = nullptr;
    Object* debugOverlay = nullptr;
    UiLabel* debugLabel = nullptr;
    UiRect* debugRect = nullptr;
};

GameManagerOverlay BuildGameManagerOverlay(Object& owner);

}  // namespace sq
