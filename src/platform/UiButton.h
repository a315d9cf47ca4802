#pragma once
// A button: pressed by a tap that lifts over it, by a click, or by Submit
// on the focus; fires Clicked once per press. The press shrinks it a little
// and lets it spring back (unscaled time: it works in a paused game).
#include "platform/Event.h"
#include "platform/Sequence.h"
#include "platform/UiSelectable.h"

namespace sq {

class UiButton : public UiSelectable {
public:
    // ---- designer fields ----
    float PressScale = 0.92f;  // size while held
    float ReleaseTime = 0.18f; // seconds to spring back

    // ---- operations ----
    void PointerDown(Vec2 ui) override;
    void PointerUp(Vec2 ui, bool inside) override;
    void PointerCancel() override;
    void Submit() override;
    void DumpState(StateDump& root) const override;

    Event<> Clicked;
    int ClickCount() const { return clicks_; }

private:
    void Click();
    Sequence Spring(float from);
    int clicks_ = 0;
};

}  // namespace sq
