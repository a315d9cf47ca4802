#pragma once
// A horizontal slider: dragging along it or the arrows on the focus set
// Value between Min and Max. Fill (its right edge) and Handle (its centre)
// are child rects moved to the value.
#include "platform/Event.h"
#include "platform/UiSelectable.h"

namespace sq {

class UiSlider : public UiSelectable {
public:
    // ---- designer fields ----
    float Min = 0;
    float Max = 1;
    float Value = 0;
    bool WholeNumbers = false;
    float KeyStep = 0.1f;  // share of the range per arrow press
    Weak<Object> Fill;
    Weak<Object> Handle;

    // ---- engine calls ----
    void OnFirstFrame() override;

    // ---- operations ----
    void PointerDown(Vec2 ui) override;
    void PointerDrag(Vec2 ui) override;
    void PointerUp(Vec2 ui, bool inside) override;
    bool Move(Vec2 direction) override;
    // Clamped (and rounded with WholeNumbers); Changed when it changes.
    void SetValue(float value);
    float Normalized() const;

    Event<float> Changed;

private:
    void SetFromPointer(Vec2 ui);
    void Place();
};

}  // namespace sq
