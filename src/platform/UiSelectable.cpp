/*
 * Holds what interactive widgets have in common: OnCreate looks up the rect and image, and OnFrame
 * then repaints the image's tint from the current state each frame.
 */
#include "platform/UiSelectable.h"

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/UiImage.h"
#include "platform/UiRect.h"
#include "platform/UiSystem.h"

namespace sq {

void UiSelectable::OnCreate() {
    rect_ = GetComponent<UiRect>();
    if (!rect_) rect_ = GetObject().AddComponent<UiRect>();
    image_ = GetComponent<UiImage>();
}

void UiSelectable::OnFrame() {
    if (!image_) return;
    const UiSystem* ui = System();
    // The order sets precedence: disabled beats pressed, and pressed beats focused.
    if (!IsInteractable()) image_->Tint = DisabledColor;
    else if (pressed_) image_->Tint = PressedColor;
    else if (ui && ui->Focused() == this && ui->ShowFocus()) image_->Tint = FocusColor;
    else image_->Tint = NormalColor;
}

UiSystem* UiSelectable::System() const { return &GetEngine().GetUi(); }

void UiSelectable::PlaySound() {
    if (!Sound.empty())
        if (UiSystem* ui = System()) ui->Sound.Raise(Sound);
}

}  // namespace sq
