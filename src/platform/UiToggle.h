#pragma once
// A toggle: every press flips IsOn; the Checkmark object shows while on.
#include "platform/Event.h"
#include "platform/UiSelectable.h"

namespace sq {

class UiToggle : public UiSelectable {
public:
    // ---- designer fields ----
    bool IsOn = false;
    Weak<Object> Checkmark;

    // ---- engine calls ----
    void OnFirstFrame() override;

    // ---- operations ----
    void PointerDown(Vec2 ui) override;
    void PointerUp(Vec2 ui, bool inside) override;
    void Submit() override;
    // Sets the state; Changed is raised only when it changes and `notify`.
    void SetIsOn(bool on, bool notify = true);

    Event<bool> Changed;

private:
    void ShowCheckmark();
};

}  // namespace sq
