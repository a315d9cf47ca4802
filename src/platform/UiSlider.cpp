/*
 * Turns pointer positions and arrow presses into a value, all through SetValue, which limits it,
 * moves the Fill and Handle rects and raises Changed. The pressed flag from UiSelectable ties a
 * drag to the press that began it.
 */
#include "platform/UiSlider.h"

#include <cmath>

#include "platform/Registry.h"
#include "platform/UiSelectableFields.h"
#include "platform/UiRect.h"

namespace sq {

void UiSlider::OnFirstFrame() {
    SetValue(Value);
    Place();
}

float UiSlider::Normalized() const { return Max > Min ? Clamp01((Value - Min) / (Max - Min)) : 0; }

// Non-finite input is ignored, and the bounds are sorted because std::min and std::max accept Min
// and Max either way round. The value is stored and the children placed before Changed is raised,
// so listeners see the new state.
void UiSlider::SetValue(float value) {
    if (!std::isfinite(value)) return;
    const float lo = std::min(Min, Max), hi = std::max(Min, Max);
    value = Clamp(value, lo, hi);
    if (WholeNumbers) value = std::round(value);
    const bool changed = value != Value;
    Value = value;
    Place();
    if (changed) Changed.Raise(Value);
}

void UiSlider::PointerDown(Vec2 ui) {
    if (!IsInteractable()) return;
    SetPressed(true);
    SetFromPointer(ui);
}

void UiSlider::PointerDrag(Vec2 ui) {
    if (Pressed()) SetFromPointer(ui);
}

void UiSlider::PointerUp(Vec2 ui, bool /*inside*/) {
    if (!Pressed()) return;
    SetFromPointer(ui);
    SetPressed(false);
    PlaySound();
}

bool UiSlider::Move(Vec2 direction) {
    if (!IsInteractable() || direction.x == 0) return false;
    // KeyStep 0.1 over 0..3 is a step of 0.3, which WholeNumbers would round straight back; the
    // floor of 1 makes each press count.
    const float step = std::max(KeyStep * (Max - Min), WholeNumbers ? 1.0f : 0.0f);
    SetValue(Value + (direction.x > 0 ? step : -step));
    return true;
}

void UiSlider::SetFromPointer(Vec2 ui) {
    if (!Rect()) return;
    const Bounds r = Rect()->Rect();
    // On a rect from 100 to 300 a pointer at 250 gives 0.75. A rect without width gives 0 and
    // avoids the division.
    const float t = r.Size().x > 0 ? Clamp01((ui.x - r.min.x) / r.Size().x) : 0;
    SetValue(Lerp(Min, Max, t));
}

void UiSlider::Place() {
    const float t = Normalized();
    if (Object* fill = Fill.get())
        if (UiRect* r = fill->GetComponent<UiRect>()) {
            // Anchored from the left edge to t with no extra size, the fill follows its parent's
            // width without being placed again.
            r->AnchorMin = {0, 0};
            r->AnchorMax = {t, 1};
            r->Position = {0, 0};
            r->Size = {0, 0};
        }
    if (Object* handle = Handle.get())
        if (UiRect* r = handle->GetComponent<UiRect>()) {
            r->AnchorMin = r->AnchorMax = {t, 0.5f};
            r->Pivot = {0.5f, 0.5f};
            r->Position = {0, 0};
        }
}

static const auto kUiSliderType = [] {
    ComponentType<UiSlider> type("UiSlider");
    ui_detail::SelectableFields(type)
        .Field("Min", &UiSlider::Min)
        .Field("Max", &UiSlider::Max)
        .Field("Value", &UiSlider::Value)
        .Field("WholeNumbers", &UiSlider::WholeNumbers)
        .Field("KeyStep", &UiSlider::KeyStep)
        .Field("Fill", &UiSlider::Fill)
        .Field("Handle", &UiSlider::Handle);
    return type;
}();

}  // namespace sq
