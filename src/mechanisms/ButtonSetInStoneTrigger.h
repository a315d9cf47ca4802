#pragma once
// An area past a button's door: once the blob has come through with the
// door open, the button is set in stone and respawns no longer close it.
#include "platform/Object.h"

namespace sq {

class ButtonLevelElement;
class Collider;

class ButtonSetInStoneTrigger : public Component {
public:
    // ---- designer fields ----
    Weak<Object> _buttonLevelElement;  // the object with the button it guards

    // ---- engine calls ----
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;

    // ---- operations ----
    void AssignButton(ButtonLevelElement& button);
};

}  // namespace sq
