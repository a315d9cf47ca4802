#pragma once
// The screen transition's global input gate: false while a transition runs
// and while a modal panel is open. Menus and the player's controls ignore
// presses while it is false; a finger or key that is lifted is always heard,
// so nothing stays held across a transition.
namespace sq {

class Transition {
public:
    static inline bool canClickButton = true;
};

}  // namespace sq
