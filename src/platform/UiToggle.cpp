/*
 * A press that is released inside the widget, or a direct Submit, flips IsOn through SetIsOn,
 * which also shows or hides the checkmark.
 */
#include "platform/UiToggle.h"

#include "platform/Registry.h"
#include "platform/UiSelectableFields.h"

namespace sq {

void UiToggle::OnFirstFrame() { ShowCheckmark(); }

void UiToggle::PointerDown(Vec2 /*ui*/) {
    if (IsInteractable()) SetPressed(true);
}

void UiToggle::PointerUp(Vec2 /*ui*/, bool inside) {
    if (!Pressed()) return;
    SetPressed(false);
    if (inside) Submit();
}

void UiToggle::Submit() {
    // Tested again here because the widget can stop being interactable between press and release.
    if (!IsInteractable()) return;
    PlaySound();
    SetIsOn(!IsOn);
}

void UiToggle::SetIsOn(bool on, bool notify) {
    const bool changed = on != IsOn;
    IsOn = on;
    // Runs before Changed is raised, so a listener finds the checkmark matching IsOn.
    ShowCheckmark();
    if (changed && notify) Changed.Raise(on);
}

void UiToggle::ShowCheckmark() {
    if (Object* mark = Checkmark.get()) mark->SetActive(IsOn);
}

static const auto kUiToggleType = [] {
    ComponentType<UiToggle> type("UiToggle");
    ui_detail::SelectableFields(type)
        .Field("IsOn", &UiToggle::IsOn)
        .Field("Checkmark", &UiToggle::Checkmark);
    return type;
}();

}  // namespace sq
