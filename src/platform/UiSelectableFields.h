/*
 * Adds the fields inherited from UiSelectable to a widget's type description and returns it, so
 * the widget can chain its own.
 */
#pragma once
// The designer fields every interactive widget registers; internal to the
// engine layer.
#include "platform/Registry.h"
#include "platform/UiSelectable.h"

namespace sq::ui_detail {

template <class T>
ComponentType<T>& SelectableFields(ComponentType<T>& type) {
    // &UiSelectable::Interactable points to a member of the base; the casts retype it as a member
    // of T, which must derive from UiSelectable.
    return type.Field("Interactable", static_cast<bool T::*>(&UiSelectable::Interactable))
        .Field("NormalColor", static_cast<Color T::*>(&UiSelectable::NormalColor))
        .Field("PressedColor", static_cast<Color T::*>(&UiSelectable::PressedColor))
        .Field("FocusColor", static_cast<Color T::*>(&UiSelectable::FocusColor))
        .Field("DisabledColor", static_cast<Color T::*>(&UiSelectable::DisabledColor))
        .Field("Sound", static_cast<std::string T::*>(&UiSelectable::Sound));
}

}  // namespace sq::ui_detail
